#pragma once
// A scene made in code that shows the animation engine at work: a clock whose clip calls a
// method by name at a set time, and a monster whose animator waves on a trigger and returns
// to idle by itself. Both report to the journal.
namespace app {

void BuildAnimationDemo();

}  // namespace app
