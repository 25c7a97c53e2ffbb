#pragma once
// One touch record per finger, pooled and reused; listeners hold references across frames and
// must let go in the frame they see Release. Positions in screen pixels, origin bottom-left.
#include <any>
#include <climits>

#include "engine/math/geometry.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

namespace zanthe {

enum class STTouchState : int { Press = 0, Hold = 1, Release = 2 };

// Listener priorities: higher sees a touch first.
struct STTouchPriority {
  static constexpr int MAX = INT_MAX;
  static constexpr int GUI = INT_MAX - 1;
  static constexpr int CORRIDOR_DOOR = 10;
  static constexpr int CORRIDOR_OBJECT_HIGHPRIO = 9;
  static constexpr int CORRIDOR_OBJECT = 8;
  static constexpr int LAB_CONTAINERS = 7;
  static constexpr int LEVEL_LOADER = 7;
  static constexpr int MONSTER = 4;
  static constexpr int PLAYER = 3;
  static constexpr int ROOM_SIDESCROLL = 2;
  static constexpr int TOP_FLOOR_MONSTER = 0;
  static constexpr int MIN = INT_MIN;
};

// The editor-facing choice of props; the member's value is the priority.
enum class STTouchPriorityEnum : int {
  None = -1, Prio0 = 0, Prio1, Prio2, Prio3, Prio4, Prio5, Prio6, Prio7, Prio8, Prio9, Prio10, Prio11
};

class STTouch {
 public:
  int Index = 0;
  engine::Vector2 Position;
  engine::Vector2 PrevPosition;
  engine::Vector2 StartPosition;
  STTouchState State = STTouchState::Release;
  int FramesDown = 0;
  float StartTime = 0.0f;
  bool Used = false;
  int HolderLayer = 0;  // not reset when the record is reused
  std::any UserData;    // cleared at Press
  // Bumped each time the pool hands the record to a new finger: a holder that kept the record
  // past its release compares it to tell its own finger from the next one.
  unsigned Generation = 0;

  // Age limit of the tap and slide tests, seconds.
  static inline float timeForTap = 0.2f;

  // Young and moved less than 30 density-independent pixels.
  bool Tapped() const;
  // Young and moved more than 60 density-independent pixels.
  bool Slided() const;
  bool VerticallySlided() const;
  bool HorizontallySlided() const;

  // Pixels divided by (dpi / 160); unchanged when the screen reports no dpi.
  static engine::Vector2 ComputeDIPos(const engine::Vector3& pos);
  engine::Vector2 DIPos() const { return ComputeDIPos(engine::Vector3(Position)); }
  // 160 / dpi, or 1 when the dpi is unknown.
  static float DPIFactor();

  // Screen-to-world conversions. A camera argument replaces the dispatcher's MainCamera; a null
  // camera falls back to it. Without any camera, rays start at the screen point looking +z.
  engine::Ray ToRay(const engine::Camera* camera = nullptr) const;
  // The world point under Position on the plane of world depth z.
  engine::Vector3 ScreenPositionAtZ(float z, const engine::Camera* camera = nullptr) const;
  static engine::Vector3 ScreenPositionAtZ(const engine::Vector3& screenPos, float z);
  // The world point under Position at `depth` along the camera's view.
  engine::Vector3 ScreenPositionAtDepth(float depth, const engine::Camera* camera = nullptr) const;
  // At the camera's distance to `pos`.
  engine::Vector3 ScreenPositionAtPosition(const engine::Vector3& pos, const engine::Camera* camera) const;
  // Where the main camera's ray through Position meets the plane; a parallel ray gives its origin.
  engine::Vector3 IntersectPlane(const engine::Plane& plane) const;
  engine::Vector3 ScreenPositionOnPlane(const engine::Plane& plane) const { return IntersectPlane(plane); }
  // On the plane of normal (0, 0, 1) through (0, 0, depth).
  engine::Vector3 ScreenPositionAtDepthOnPlane(float depth, const engine::Camera* camera = nullptr) const;

 private:
  bool Young() const;
};

}  // namespace zanthe
