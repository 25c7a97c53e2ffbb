#pragma once

namespace zanthe {

// The laboratory's component and data types, under the names its scene files use.
void RegisterLaboratoryTypes();

}  // namespace zanthe
