#pragma once
// The front end's types: start-up, title, lobby wall trophies.
namespace zanthe {

void RegisterFrontendTypes();

}  // namespace zanthe
