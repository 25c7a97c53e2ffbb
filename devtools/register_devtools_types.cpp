/*
 * Enters two component classes in the engine's registry; the strings must match the names used in
 * scene files.
 */
#include "devtools/register_devtools_types.h"

#include "devtools/log/log_entry.h"
#include "devtools/stats/vert_graph_updater.h"
#include "engine/scene/component_registry.h"

namespace zanthe {

void RegisterDevtoolsTypes() {
  engine::RegisterComponent<LogEntry>("LogEntry");
  engine::RegisterComponent<VertGraphUpdater>("VertGraphUpdater");
}

}  // namespace zanthe
