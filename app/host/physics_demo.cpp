/*
 * Builds a small physics scene in code and lets its components report to the journal.
 * BuildPhysicsDemo sets gravity, places fixed walls, then drops bodies that each carry a
 * LandingReporter. A RestWatcher on its own object holds handles to those bodies and polls them
 * each Update, so the scene runs on without further calls.
 */
#include "app/host/physics_demo.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace app {
namespace {

using engine::Debug;
using engine::Vector2;

std::string Fixed(float v) { return engine::FormatFixed(v, 2); }

std::string At(Vector2 p) { return "(" + Fixed(p.x) + ", " + Fixed(p.y) + ")"; }

// Tells the journal how fast its body hit something the first time.
class LandingReporter : public engine::Behaviour, public engine::ICollisionHandler2D {
  ENGINE_OBJECT(LandingReporter, engine::Behaviour)

 public:
  // The first contact counts, whatever it is with: a crate that lands on another crate reports
  // that one and stays silent when it later reaches the floor.
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    if (landed_) return;
    landed_ = true;
    Debug::Log(gameObject()->name() + " landed on " + c.gameObject()->name() + " at " +
               Fixed(c.relativeVelocity.Magnitude()) + " m/s");
  }

 private:
  bool landed_ = false;
};

// Watches the bodies and reports once all of them sleep, then once more if any wakes again.
class RestWatcher : public engine::Behaviour {
  ENGINE_OBJECT(RestWatcher, engine::Behaviour)

 public:
  std::vector<engine::Handle<engine::Rigidbody2D>> bodies;

 protected:
  // Compares this frame's state with the last one seen and acts on a change. A handle that yields
  // no body counts as resting, so a body that is gone cannot hold the report back.
  void Update() override {
    bool resting = true;
    for (const auto& h : bodies) {
      if (engine::Rigidbody2D* rb = h.Get(); rb != nullptr && rb->IsAwake()) resting = false;
    }
    if (resting == reported_) return;
    reported_ = resting;
    // Waking is noted without a message; it re-arms the report for the next time all the bodies
    // sleep.
    if (!resting) return;
    Debug::Log("all " + std::to_string(bodies.size()) + " bodies at rest after " + Fixed(engine::Time::time()) + " s");
    for (const auto& h : bodies) {
      if (engine::Rigidbody2D* rb = h.Get()) {
        Debug::Log("  " + rb->gameObject()->name() + " rests at " + At(rb->position()) + ", turned " + Fixed(rb->rotation()) + " deg");
      }
    }
  }

 private:
  bool reported_ = false;
};

// The angle turns the object about z, the axis that points out of the 2D plane.
engine::GameObject* Place(const char* name, Vector2 at, float degrees = 0.0f) {
  engine::GameObject* g = engine::GameObject::Create(name);
  g->transform()->SetPosition(engine::Vector3(at.x, at.y, 0.0f));
  g->transform()->SetEulerAngles(engine::Vector3(0.0f, 0.0f, degrees));
  return g;
}

// No Rigidbody2D is added, so the wall stays where it is placed.
void Wall(const char* name, Vector2 at, Vector2 size) { Place(name, at)->AddComponent<engine::BoxCollider2D>(size); }

// Callers add the collider first; the body comes last and is returned for further tuning.
engine::Rigidbody2D* Drop(engine::GameObject* g) {
  g->AddComponent<LandingReporter>();
  return g->AddComponent<engine::Rigidbody2D>();
}

}  // namespace

void BuildPhysicsDemo() {
  engine::Physics2D::SetGravity({0.0f, -49.05f});
  // Positions are centres: the floor's top lies at y = 0 (-0.5 + 0.5), and the walls' inner faces
  // at x = -8 and 8, flush with the ends of the 16-wide floor.
  Wall("Floor", {0.0f, -0.5f}, {16.0f, 1.0f});
  Wall("Left wall", {-8.5f, 5.0f}, {1.0f, 12.0f});
  Wall("Right wall", {8.5f, 5.0f}, {1.0f, 12.0f});

  std::vector<engine::Rigidbody2D*> dropped;
  for (int i = 0; i < 3; ++i) {
    // The third crate (i = 2) starts at (-4.4, 5) turned 30 degrees. Steps of 1.5 in height keep
    // the unit boxes apart at the start even when tilted.
    engine::GameObject* crate = Place(("Crate " + std::to_string(i + 1)).c_str(), {-5.0f + 0.3f * i, 2.0f + 1.5f * i}, 15.0f * i);
    crate->AddComponent<engine::BoxCollider2D>(Vector2(1.0f, 1.0f));
    dropped.push_back(Drop(crate));
  }
  for (int i = 0; i < 3; ++i) {
    // The sideways step of 0.2 keeps the balls from being stacked exactly above each other; 2
    // units of height clear their 0.8 diameter.
    engine::GameObject* ball = Place(("Ball " + std::to_string(i + 1)).c_str(), {0.2f * i, 3.0f + 2.0f * i});
    ball->AddComponent<engine::CircleCollider2D>(0.4f);
    engine::Rigidbody2D* rb = Drop(ball);
    rb->SetAngularDrag(2.0f);  // rubber on a wooden floor: they roll to a stop
    dropped.push_back(rb);
  }
  // The capsule's long side is vertical before the turn, so 80 degrees leaves it 10 short of lying
  // flat.
  engine::GameObject* capsule = Place("Capsule", {4.0f, 4.0f}, 80.0f);
  capsule->AddComponent<engine::CapsuleCollider2D>(Vector2(0.6f, 2.0f), engine::CapsuleDirection2D::Vertical);
  dropped.push_back(Drop(capsule));
  engine::GameObject* block = Place("L block", {6.0f, 6.0f});
  // Six corners, counter-clockwise around the object's centre; the corner at (0, 0) makes the
  // notch of the L.
  block->AddComponent<engine::PolygonCollider2D>(std::vector<Vector2>{{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}});
  dropped.push_back(Drop(block));

  auto* watcher = engine::GameObject::Create("Physics demo")->AddComponent<RestWatcher>();
  // The watcher must get each body here, or its count and rest report would leave that one out.
  for (engine::Rigidbody2D* rb : dropped) watcher->bodies.emplace_back(rb);
  Debug::Log("dropped " + std::to_string(dropped.size()) + " bodies onto the floor");
}

}  // namespace app
