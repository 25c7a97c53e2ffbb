#pragma once
// A scene made in code that shows the effects layer: a pooled sparkle played in turn along a
// line (the sixth play takes the first copy again), and a strength-based splash played at three
// strengths and then emitted as a stream from a moving point, with the particle counts.
namespace app {

void BuildEffectsDemo();

}  // namespace app
