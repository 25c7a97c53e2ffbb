#pragma once
// A 3D draggable that hangs from a point of its own (a vial from its flask's opening) instead
// of its centre. Without one on the dragged object the spring holds the body where it was
// grabbed.
#include <optional>

#include "engine/math/vector3.h"

namespace zanthe {

class IDragAnchor {
 public:
  virtual ~IDragAnchor() = default;
  // The world point the spring pulls, or none to keep the default anchor.
  virtual std::optional<engine::Vector3> GetDragAnchorPosition() const = 0;
};

}  // namespace zanthe
