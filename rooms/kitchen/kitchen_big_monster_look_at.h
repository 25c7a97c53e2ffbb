/*
 * Declares a gaze steered by timestamps: the handles say what is watched, and the engine times
 * beside them, in seconds, decide when watching begins and ends.
 */
#pragma once
// Turns the big monster's three pupils towards what it attends to: a grabbed hold point, or one
// of the swallowed nodes while the flow inside it runs.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "rooms/kitchen/kitchen_big_monster_sub_component.h"
#include "rooms/kitchen/kitchen_monster_eye.h"

namespace zanthe {

class KitchenBigMonsterLookAt : public KitchenBigMonsterSubComponent {
 public:
  static constexpr float LOOK_AT_SPEED = 5.0f;
  static constexpr float HOLDPOINT_DELAY = 0.2f;
  // Counted from the last frame in which a point was held, so it cannot run out during a grab.
  static constexpr float HOLDPOINT_TIME = 2.0f;
  static constexpr float INSIDE_MONSTER_LOOKAT_DELAY = 0.5f;
  static constexpr float INSIDE_MONSTER_LOOKAT_STOP_DELAY = 0.5f;
  static constexpr float INSIDE_MONSTER_LOOKAT_TIME = 5.0f;
  static constexpr engine::Vector3 INSIDE_MONSTER_OFFSET{0.0f, -0.5f, 0.0f};

  // Passed to an eye when it is registered, so it has to be set before Init builds the eyes.
  float eyesLookAtOffset = 0.3f;

  template <class V>
  void Visit(V& v) {
    v("eyesLookAtOffset", eyesLookAtOffset);
  }

  void Init() override;
  void LateTick() override;
  void RegisterEye(engine::Transform* white, engine::Transform* pupil);
  // Returns false with target set to zero when there is nothing to look at, so callers must check
  // the result before using the position.
  bool UpdateLookat(engine::Vector3& target);
  KitchenNodeMonster* SelectRandomInsideNode();

  const std::vector<KitchenMonsterEye>& eyes() const { return _eyes; }

 private:
  bool LookAtHoldPoint(engine::Vector3& target);
  bool LookInside(engine::Vector3& target);

  std::vector<KitchenMonsterEye> _eyes;
  // Stays set after the release, which is what lets the gaze linger on the point.
  engine::Handle<engine::Transform> _holdPoint;
  float _holdPointStartTimestamp = 0.0f, _holdPointStopTimestamp = 0.0f;
  engine::Handle<KitchenNodeMonster> _insideMonsterLookAt;
  float _insideMonsterLookAtStartTimeStamp = 0.0f, _insideMonsterLookAtNodeStartTime = 0.0f;
  float _insideMonsterLookAtTimeStamp = 0.0f;
};

}  // namespace zanthe
