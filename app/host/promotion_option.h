#pragma once
// --promo-url: the platform library starts with the run, asks the service at that address for
// the cross-promotion tile, and shows the home-screen tiles, so the tile flow can be watched in
// the journal against tools/promo-server.
#include "app/host/options.h"

namespace app {

// Returns whether it started the library. Call once the run's Runtime exists.
bool StartPromotion(const Options& options);

}  // namespace app
