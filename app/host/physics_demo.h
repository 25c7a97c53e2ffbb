#pragma once
// A scene made in code that shows the 2D physics at work: crates, balls, a capsule and an
// L-shaped block dropped onto a floor between two walls (the kitchen's gravity). Each reports
// its first landing, and the scene reports when everything has come to rest, with where.
namespace app {

void BuildPhysicsDemo();

}  // namespace app
