#pragma once

namespace zanthe {

// The developer tools' types that scene files name and copies carry.
void RegisterDevtoolsTypes();

}  // namespace zanthe
