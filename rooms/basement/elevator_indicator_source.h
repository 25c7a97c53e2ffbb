#pragma once
// What the elevator's dial shows: a value in 0..1 (the shaft's height, or the lobby door's
// progress while the car is called).

namespace zanthe {

class IElevatorIndicatorSource {
 public:
  virtual ~IElevatorIndicatorSource() = default;
  virtual float GetFloorIndicatorValue() const = 0;
};

}  // namespace zanthe
