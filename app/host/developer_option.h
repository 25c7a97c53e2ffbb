#pragma once
// The developer tools come only with --developer or in a developer build: the HUD can rewrite
// saved progress, and a child's palm is five fingers.
#include "app/host/options.h"

namespace app {

// Makes the developer tools when the options ask for them; returns whether it did. Call once
// the run's Runtime exists.
bool StartDeveloperTools(const Options& options);

}  // namespace app
