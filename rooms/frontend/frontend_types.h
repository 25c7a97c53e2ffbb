#pragma once

namespace zanthe {

// Registers the front end's types under the names the scene files use.
void RegisterFrontendTypes();

}  // namespace zanthe
