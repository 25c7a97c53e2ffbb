/*
 * Follows one finger at a time from press to release or hand-over. Init settles the colliders,
 * Setup joins the dispatcher, and OnTouch then passes the held touch to the virtual hooks. The
 * base hooks do the releasing, so a derived class that replaces the update or end hook takes over
 * that duty.
 */
#include "kits/interactibles/simple_animation_interactible.h"

#include "engine/math/vector2.h"
#include "engine/object/game_object.h"
#include "engine/platform/screen.h"
#include "kits/touch/scene_queries.h"
#include "kits/touch/touch_hand_over.h"

namespace zanthe {
namespace {

constexpr float kHitDistance = 100.0f;

bool Hits(const engine::Collider* c, const engine::Ray& ray) {
  engine::RaycastHit hit;
  return c != nullptr && c->Raycast(ray, hit, kHitDistance);
}

// A pixel distance as a share of a screen side; 0 for a screen of no size.
float Share(float pixels, int side) { return side > 0 ? pixels / static_cast<float>(side) : 0.0f; }

}  // namespace

void SimpleAnimationInteractible::Init() {
  if (!animationRef) animationRef = gameObject()->GetComponentInChildren<engine::Animation>();
  if (!touchCollider) touchCollider = gameObject()->GetComponentInChildren<engine::Collider>();
  if (engine::Transform* parent = compoundColliderParent.Get()) {
    // Emptied first so that running Init again does not list the colliders twice.
    touchColliders.clear();
    for (engine::Collider* c : parent->gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
      touchColliders.emplace_back(c);
    }
  }
}

void SimpleAnimationInteractible::Setup() {
  // Lets OnEnable join again after a disable; before Setup and after Unsetup it does nothing.
  setUp_ = true;
  Register();
}

void SimpleAnimationInteractible::Unsetup() {
  registration_.Leave();
  _touch.Reset();
  setUp_ = false;
}

// Listening only while enabled, so a disabled or destroyed prop is never called.
void SimpleAnimationInteractible::OnEnable() {
  if (setUp_) Register();
}

void SimpleAnimationInteractible::OnDisable() {
  registration_.Leave();
  _touch.Reset();
}

void SimpleAnimationInteractible::Register() {
  const int priority = static_cast<int>(touchPriority);
  if (priority < 0) return;
  registration_.Join(engine::Bind<&SimpleAnimationInteractible::OnTouch>(this), priority);
}

void SimpleAnimationInteractible::OnTouch(SimplyTouch::TouchList& touches) {
  // While a finger is held, further presses are not looked at, so a second finger cannot restart
  // the prop.
  if (STTouch* held = _touch.Get()) {
    if (held->State == STTouchState::Release) OnTouchEnd(held);
    else OnTouchUpdate(held);
    return;
  }
  _touch.Reset();  // a record that now serves another finger
  for (STTouch* t : touches) {
    if (t == nullptr || t->Used || t->State != STTouchState::Press || !IsInterestedInTouch(*t)) continue;
    // With the flag off the press stays unclaimed, so other listeners can take it as well.
    if (markTouchAsUsed) t->Used = true;
    _touch.Hold(t);
    OnTouchStart(t);
  }
}

void SimpleAnimationInteractible::OnTouchStart(STTouch*) {}

void SimpleAnimationInteractible::OnTouchUpdate(STTouch* touch) {
  if (!_touch.Is(touch)) return;
  ITouchHandOver* walk = SceneQueries::PlayerWalk();
  // With no walk to receive it, the touch stays with the prop however far it moves.
  if (walk == nullptr) return;
  const engine::Vector2 d = touch->Position - touch->StartPosition;
  const engine::Vector2 share{Share(d.x, engine::Screen::width()), Share(d.y, engine::Screen::height())};
  // Each axis is measured against its own screen side. On a 1000 by 2000 screen, 40 pixels across
  // and 80 up give 0.04 and 0.04, a length of about 0.057, which passes the default 0.05.
  if (share.Magnitude() <= distToSendToNavigation) return;
  // Claimed even when markTouchAsUsed is off, since the finger now belongs to the walk.
  touch->Used = true;
  walk->StartTouchFromElsewhere(touch);
  _touch.Reset();
}

void SimpleAnimationInteractible::OnTouchEnd(STTouch*) { _touch.Reset(); }

bool SimpleAnimationInteractible::IsInterestedInTouch(const STTouch& touch) const {
  // The single collider must be set even when a compound list exists, or the prop takes no touch.
  if (!touchCollider) return false;
  const engine::Ray ray = touch.ToRay(nullptr);
  // A filled list replaces the single collider; the two are not combined.
  if (!touchColliders.empty()) {
    for (const auto& c : touchColliders) {
      if (Hits(c.Get(), ray)) return true;
    }
    return false;
  }
  return Hits(touchCollider.Get(), ray);
}

}  // namespace zanthe
