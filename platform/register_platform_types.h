#pragma once
// The platform library's components that templates name.
namespace zanthe {

void RegisterPlatformTypes();

}  // namespace zanthe
