#pragma once
// The share of a timed motion done in dt; a duration of zero or less finishes it at once
// rather than dividing by zero.
namespace zanthe {

inline float TimedStep(float dt, float duration) { return duration > 0.0f ? dt / duration : 1.0f; }

}  // namespace zanthe
