/*
 * Two small animated props. TitleEyes plays its animation after random waits and bobs on a sine
 * around its starting position; TitleSceneHangingLight slides shadows along the world's right axis
 * according to the light's z angle, from positions recorded in Start.
 */
#include "rooms/frontend/title_props.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"

namespace zanthe {

void TitleEyes::Start() {
  eyeSetPos = transform()->position();
  blinkTime = engine::Random::Range(blinkTimeRange.x, blinkTimeRange.y);
  actTime = blinkTime;
}

void TitleEyes::Update() {
  const float dt = engine::Time::deltaTime();
  if (actTime <= 0.0f) {
    blinkTime = engine::Random::Range(blinkTimeRange.x, blinkTimeRange.y);
    actTime = blinkTime;
    if (auto* animation = gameObject()->GetComponent<engine::Animation>()) animation->Play();
  }
  actTime -= dt;
  // Wrapped at one full turn, where the sine repeats, so the phase stays small and precise however
  // long the scene runs.
  headBobTime = std::fmod(headBobTime + dt * headBobSpeed, 2.0f * engine::Mathf::PI);
  transform()->SetPosition(eyeSetPos + engine::Vector3::Up() * (std::sin(headBobTime) * headBobStrength));
}

void TitleSceneHangingLight::Start() {
  shadowsPosIni.clear();
  // An empty handle still adds a zero entry, so the indices keep matching shadows.
  for (const auto& shadow : shadows) shadowsPosIni.push_back(shadow ? shadow->position() : engine::Vector3());
}

void TitleSceneHangingLight::Update() {
  if (!ceilingLight) return;
  float angle = std::fmod(ceilingLight->eulerAngles().z, 360.0f);
  if (angle < 0.0f) angle += 360.0f;
  const float t = std::clamp(angle / ceilingLightAngleRef, 0.0f, 1.0f);
  // A shadow without its pair of offsets stays where it was.
  const std::size_t n = std::min({shadows.size(), shadowsTranslate.size(), shadowsPosIni.size()});
  for (std::size_t i = 0; i < n; ++i) {
    if (!shadows[i]) continue;
    // Blends from x to y: a pair (1, 3) at half the reference angle gives an offset of 2.
    const float offset = shadowsTranslate[i].x + (shadowsTranslate[i].y - shadowsTranslate[i].x) * t;
    shadows[i]->SetPosition(shadowsPosIni[i] + engine::Vector3::Right() * offset);
  }
}

}  // namespace zanthe
