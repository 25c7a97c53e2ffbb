#pragma once
// Puts the platform library's class-wide values back to their start-up state: no root, no
// platform record read, no registered setting, no parents' gate open, the tracking timers and counts at their start.
namespace zanthe {

void ResetPlatformStatics();

}  // namespace zanthe
