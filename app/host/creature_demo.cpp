/*
 * Assembles a creature scene from code and runs it with one director component. The builders
 * create objects while their parents are inactive, fill in the pointers and activate them last, so
 * that components wake with their references in place. After that the director's Update moves the
 * finger target and the ball, its LateUpdate steps the rope, and a routine logs the state twice a
 * second. The director also owns the pose clip, the shadow material and the rope points, which the
 * other objects use through plain pointers.
 */
#include "app/host/creature_demo.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "effects/monster.h"
#include "effects/monster_look_at.h"
#include "effects/monster_renderer.h"
#include "effects/monster_toucher.h"
#include "effects/shadow_manager.h"
#include "effects/verlet.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset_database.h"
#include "framework/behaviour/root_behaviour.h"
#include "kits/touch/simply_touch.h"

namespace app {
namespace {

using engine::Debug;
using engine::GameObject;
using engine::Vector3;

constexpr float kFloor = -1.0f;

std::string Fixed(float v) { return engine::FormatFixed(v, 2); }
std::string At(const Vector3& p) { return "(" + Fixed(p.x) + ", " + Fixed(p.y) + ", " + Fixed(p.z) + ")"; }

// Position and scale are local, so with a parent they are relative to it; without one the shape
// stands at the top level of the scene.
GameObject* Shape(const std::string& name, const char* mesh, const char* material, const Vector3& at,
                  const Vector3& scale, engine::Transform* parent = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(at);
  g->transform()->SetLocalScale(scale);
  g->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::AssetDatabase::Load<engine::Mesh>(mesh));
  g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::AssetDatabase::Load<engine::Material>(material));
  return g;
}

class CreatureRoot : public zanthe::RootBehaviour<CreatureRoot> {
  ENGINE_OBJECT(CreatureRoot, zanthe::RootBehaviour<CreatureRoot>)
};

// Declared ahead because the renderer is a template over the monster, while the monster in turn
// holds a pointer to that renderer.
class DemoMonster;
class DemoMonsterRenderer : public zanthe::MonsterRenderer<DemoMonster> {};

// A monster built as the rooms build theirs: a master with a renderer part, a toucher and a
// look-at rig on its head.
class DemoMonster : public zanthe::Monster {
  ENGINE_OBJECT(DemoMonster, zanthe::Monster)

 public:
  DemoMonsterRenderer* renderer = nullptr;
  zanthe::MonsterToucher<DemoMonster>* toucher = nullptr;
  zanthe::MonsterLookAt* lookAt = nullptr;
  engine::Handle<engine::Transform> head;

  // The sub-components are set up first, since lookAt is dereferenced further down. The head
  // handle has to be assigned before this runs, which BuildMonster does while the body is still
  // inactive.
  void Init() override {
    InitSubComponent(renderer);
    InitSubComponent(toucher);
    InitSubComponent(lookAt);
    zanthe::MonsterLookAt::LookAtJoint joint;
    joint.joint = head;
    // The curve turns an input of -2 to 2 into -120 to 120 degrees, 60 degrees per unit, so an
    // input of 1 gives 60. The vertical curve is half as steep, at 30 per unit.
    joint.horizontalTurnCurve = engine::AnimationCurve::Linear(-2.0f, -120.0f, 2.0f, 120.0f);
    joint.verticalTurnCurve = engine::AnimationCurve::Linear(-2.0f, -60.0f, 2.0f, 60.0f);
    joint.jointType = zanthe::MonsterLookAt::JointType::Head;
    lookAt->LookAtJoints.push_back(joint);
    lookAt->MonsterHeadPosition = head;
    lookAt->turnSpeed = 6.0f;
  }
  // Valid only after Init has set the renderer.
  engine::Bounds GetBounds() const { return renderer->GetBounds(); }
};

// Drives the scene: the poke and the finger, the falling ball, the rope, and the reports.
class CreatureDirector : public engine::Behaviour {
  ENGINE_OBJECT(CreatureDirector, engine::Behaviour)

 public:
  engine::Handle<DemoMonster> monster;
  engine::Handle<engine::Transform> finger;
  engine::Handle<GameObject> ball;
  // Not owned here. It is null until Start asks for it and may stay null, so users test it first.
  zanthe::ShadowManager::Shadow* shadow = nullptr;
  // Held by pointer so that the addresses stored in the edges survive growth of the vector.
  std::vector<std::unique_ptr<zanthe::VerletPoint>> points;
  std::vector<zanthe::VerletEdge> edges;
  std::unique_ptr<engine::AnimationClip> pose;
  std::unique_ptr<engine::Material> shade;

 protected:
  void Start() override {
    shadow = zanthe::ShadowManager::DoShadowFor(ball.Get(), {1.2f, 0.02f, 1.2f}, 0.02f, zanthe::ShadowShapeEnum::Default);
    if (shadow != nullptr) {
      // The shadow plane is fixed at the same height that Fall uses for the bounce, so the blob
      // lies where the ball lands.
      shadow->LockShadowPlane(kFloor, false);
      shadow->AnimateShadowAppear();
    }
    StartRoutine(Report());
  }

  void Update() override {
    FollowFinger();
    Fall(engine::Time::deltaTime());
  }

  // Points move first, then the edges pull them back to their lengths. The edges run from the free
  // end to the pin, so the edge at the pin has the last word in each frame.
  void LateUpdate() override {
    for (auto& p : points) p->Update(1.0f, {1, 1, 1});
    for (auto it = edges.rbegin(); it != edges.rend(); ++it) it->Update(1.0f);
  }

 private:
  void FollowFinger() {
    zanthe::SimplyTouch* touch = zanthe::SimplyTouch::Instance();
    // A held finger takes precedence and a fresh press is the fallback, so the target already
    // moves on the first frame of a touch. With neither, the finger stays where it was last put.
    const zanthe::STTouch* held = touch != nullptr ? touch->FilterTouch(zanthe::STTouchState::Hold, true) : nullptr;
    if (held == nullptr && touch != nullptr) held = touch->FilterTouch(zanthe::STTouchState::Press, true);
    if (held != nullptr && finger) finger->SetPosition(held->ScreenPositionAtZ(3.0f));
    DemoMonster* m = monster.Get();
    if (m == nullptr) return;
    const float poked = m->toucher->GetLastTouchTime();
    // A poke is recognised by a changed touch time, not by a flag that needs clearing, so each
    // recorded time is answered once.
    if (poked != lastPoke_) {
      lastPoke_ = poked;
      Debug::Log("creature: the monster was poked at " + Fixed(poked) + " s; it looks at the finger");
      m->lookAt->LookAtTransform(finger.Get(), 4.0f, false);
    }
  }

  // Speed is updated before position. The ball is one unit across, so its centre rests at -1 + 0.5
  // = -0.5. It falls 4.5 units from height 4, lands at about 9.4 units a second and leaves at
  // about 5.6.
  void Fall(float dt) {
    GameObject* b = ball.Get();
    if (b == nullptr) return;
    Vector3 p = b->transform()->position();
    speed_ -= 9.81f * dt;
    p.y += speed_ * dt;
    p.x += 0.4f * dt;  // drifting right, so the shadow has somewhere to follow
    if (p.y < kFloor + 0.5f) {
      p.y = kFloor + 0.5f;
      speed_ = -speed_ * 0.6f;
      // Rebounds under 0.5 are cut to zero, which means landings slower than about 0.83. Without
      // this the ball would go on making ever smaller hops; at rest, gravity's small push each
      // frame is also cancelled here.
      if (speed_ < 0.5f) speed_ = 0.0f;
    }
    b->transform()->SetPosition(p);
  }

  engine::Routine Report() {
    for (;;) {
      co_await engine::WaitForSeconds{0.5f};
      ReportMonster();
      ReportBall();
      if (!points.empty()) Debug::Log("creature: rope tip at " + At(points.back()->pos()));
    }
  }

  void ReportMonster() const {
    const DemoMonster* m = monster.Get();
    if (m == nullptr) return;
    Debug::Log("creature: head yaw " + Fixed(m->head->eulerAngles().y) + ", looking " +
               (m->lookAt->IsLookingAt() ? "at the finger" : "ahead"));
  }

  void ReportBall() const {
    const GameObject* b = ball.Get();
    // Besides the ball and the shadow record, the shadow's own transform is tested, as it is read
    // below.
    if (b == nullptr || shadow == nullptr || !shadow->transform) return;
    Debug::Log("creature: ball at height " + Fixed(b->transform()->position().y) + ", shadow at " +
               At(shadow->transform->position()) + " of width " + Fixed(shadow->transform->localScale().x));
  }

  // Vertical speed in units a second, positive upwards.
  float speed_ = 0.0f;
  // Lower than any finite time, so the first recorded poke always differs from it.
  float lastPoke_ = -std::numeric_limits<float>::infinity();
};

DemoMonster* BuildMonster(CreatureDirector& director) {
  GameObject* body = GameObject::Create("Monster");
  // Kept inactive until the parts, the clip and the head handle are all in place; SetActive(true)
  // at the end has to stay last.
  body->SetActive(false);
  body->transform()->SetPosition({-3.0f, 0.0f, 0.0f});
  GameObject* geo = GameObject::Create("geo_GRP", body->transform());
  Shape("Body", "meshes/sphere.mesh.json", "materials/toy_red.mat.json", {0, 0, 0}, {1.6f, 1.6f, 1.6f}, geo->transform());
  GameObject* head = GameObject::Create("head", body->transform());
  head->transform()->SetLocalPosition({0, 1.0f, 0});
  Shape("Snout", "meshes/box.mesh.json", "materials/toy_blue.mat.json", {0, 0, 0.7f}, {0.35f, 0.35f, 1.4f}, head->transform());
  // The animation writes the head's pose every frame; the rig turns it on top.
  director.pose = std::make_unique<engine::AnimationClip>("idle");
  director.pose->wrapMode = engine::WrapMode::Loop;
  // The curve is flat at zero. Writing zero to the head's angles each frame gives the rig a fresh
  // base, so its turn does not pile up on that of the frame before. The path has to match the name
  // of the head object.
  director.pose->SetCurve("head", "Transform", "localEulerAngles.x", engine::AnimationCurve::Linear(0, 0, 1, 0));
  director.pose->SetCurve("head", "Transform", "localEulerAngles.y", engine::AnimationCurve::Linear(0, 0, 1, 0));
  auto* animation = body->AddComponent<engine::Animation>();
  animation->AddClip(director.pose.get(), "idle");
  animation->playAutomatically = true;
  animation->clip = director.pose.get();
  auto* monster = body->AddComponent<DemoMonster>();
  monster->head = head->transform();
  body->SetActive(true);
  return monster;
}

void BuildRope(CreatureDirector& director) {
  const Vector3 pin(4.0f, 3.2f, 0.0f);
  // Seven points from x = 4.0 to x = 7.0. The spacing of 0.5 equals the edge length given below,
  // so the rope starts neither stretched nor slack.
  for (int i = 0; i < 7; ++i) {
    auto p = std::make_unique<zanthe::VerletPoint>();
    const Vector3 at = pin + Vector3(0.5f * static_cast<float>(i), 0, 0);  // starts level, then swings
    p->trans = Shape("Rope " + std::to_string(i), "meshes/sphere.mesh.json", "materials/toy_blue.mat.json", at,
                     {0.25f, 0.25f, 0.25f})->transform();
    // Verlet motion takes its speed from the difference between current and old position, so equal
    // values mean a start from rest.
    p->oldPos = p->origPos = at;
    if (i == 0) p->PinTo(at);
    director.points.push_back(std::move(p));
  }
  // Seven points give six edges. Testing i + 1 rather than subtracting from size() also holds for
  // an empty list, where the unsigned subtraction would wrap.
  for (std::size_t i = 0; i + 1 < director.points.size(); ++i) {
    director.edges.push_back({director.points[i].get(), director.points[i + 1].get(), 0.5f});
  }
}

}  // namespace

void BuildCreatureDemo() {
  GameObject* camera = GameObject::Create("Camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetPosition({0.0f, 1.0f, -10.0f});
  auto* lens = camera->AddComponent<engine::Camera>();
  lens->SetClearFlags(engine::CameraClearFlags::SolidColor);
  lens->SetBackgroundColor(engine::Color(0.1f, 0.12f, 0.16f, 1.0f));

  GameObject::Create("Root")->AddComponent<CreatureRoot>();
  auto* touch = GameObject::Create("Touch")->AddComponent<zanthe::SimplyTouch>();
  touch->MainCamera = lens;
  touch->ForceTouchMode = true;  // the script plays fingers, not a mouse
  auto* shadows = GameObject::Create("Shadows")->AddComponent<zanthe::ShadowManager>();
  // The Default shape is registered, and the default material set below, before the director is
  // activated and asks for its shadow.
  shadows->shadowShapes.push_back(
      {zanthe::ShadowShapeEnum::Default, engine::AssetDatabase::Load<engine::Mesh>("meshes/cylinder.mesh.json")});
  // The centre lies half the thickness of 0.1 below kFloor, which puts the top face at kFloor.
  Shape("Floor", "meshes/box.mesh.json", "materials/toy_blue.mat.json", {0, kFloor - 0.05f, 2}, {14, 0.1f, 6});

  GameObject* root = GameObject::Create("Creature demo");
  root->SetActive(false);
  auto* director = root->AddComponent<CreatureDirector>();
  if (const auto* lit = engine::AssetDatabase::Load<engine::Material>("materials/toy_blue.mat.json")) {
    // A copy is tinted because the loaded material is shared with the floor, the rope and the
    // snout, which would darken too.
    director->shade = std::make_unique<engine::Material>(*lit);
    director->shade->SetColor(engine::Color(0.02f, 0.02f, 0.05f, 1.0f));
    shadows->defaultShadowMaterial = director->shade.get();
  }
  director->finger = GameObject::Create("Finger")->transform();
  director->ball = Shape("Ball", "meshes/sphere.mesh.json", "materials/toy_red.mat.json", {0, 4, 0}, {1, 1, 1});
  director->monster = BuildMonster(*director);
  BuildRope(*director);
  root->SetActive(true);
  Debug::Log("creature: a monster, a ball falling from height 4 over a floor at " + Fixed(kFloor) +
             " and a rope of " + std::to_string(director->points.size()) + " points");
}

}  // namespace app
