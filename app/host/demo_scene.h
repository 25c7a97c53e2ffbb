#pragma once
// A small scene made in code that exercises the engine: lifecycle, routines, touches, random.
namespace app {

void BuildDemoScene();

}  // namespace app
