#pragma once
// Where the save file lies.
#include <string>

namespace zanthe {

struct FilePaths {
  // The persistent data folder + "/application/application.data".
  static std::string ApplicationSaveData();
};

}  // namespace zanthe
