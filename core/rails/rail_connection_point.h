#pragma once
// Where rails meet: lists the rails and their spline times at the meeting point, and hands the
// player to the next one. `movementMultiplier` maps a drag onto the progress of the change.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class Rail;

class RailConnectionPoint : public engine::Behaviour {
  ENGINE_OBJECT(RailConnectionPoint, engine::Behaviour)

 public:
  struct RailConnectionInfo {
    engine::Handle<Rail> rail;
    float time = 0.0f;
    float distance = 0.0f;

    template <class V>
    void Visit(V& v) {
      v("rail", rail);
      v("time", time);
      v("distance", distance);
    }
    engine::Vector3 GetPosition() const;
  };

  engine::AnimationCurve transitionCurve;
  std::vector<RailConnectionInfo> connections;
  engine::Vector2 movementMultiplier{1.0f, 0.0f};

  template <class V>
  void Visit(V& v) {
    v("transitionCurve", transitionCurve);
    v("connections", connections);
  }

  // The first connection to a rail other than the current one; none when there is none.
  const RailConnectionInfo* GetFollowingRailInDirection(const Rail* currentRail, const engine::Vector2& movement) const;
  // False when the points coincide (or fewer than two rails): such a point offers no change.
  bool IsUsable() const { return usable_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Deregister();
  bool usable_ = false;
  bool registered_ = false;
};

// An editor aid for placing connection points; it switches itself off when the game runs.
class MagicRailConnectionPoint : public engine::Behaviour {
  ENGINE_OBJECT(MagicRailConnectionPoint, engine::Behaviour)

 public:
  float radius = 5.0f;
  bool lockConnection = false;
  bool _prevPositionComputed = false;

  template <class V>
  void Visit(V& v) {
    v("radius", radius);
    v("lockConnection", lockConnection);
  }

 protected:
  void Start() override { SetEnabled(false); }
};

}  // namespace zanthe
