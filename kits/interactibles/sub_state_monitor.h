#pragma once
// The animator state behaviour "SubStateMonitor": sets the animator bool `boolName` true while
// its state is entered and false once it is left, so a script can ask whether a sub-state runs.
namespace zanthe {

void RegisterSubStateMonitor();

}  // namespace zanthe
