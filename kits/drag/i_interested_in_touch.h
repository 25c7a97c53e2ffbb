#pragma once
// Lets a 2D draggable refuse a touch before it is picked.
namespace zanthe {

class STTouch;

class IInterestedInTouch {
 public:
  virtual ~IInterestedInTouch() = default;
  virtual bool IsInterestedInTouch(const STTouch& touch) = 0;
};

}  // namespace zanthe
