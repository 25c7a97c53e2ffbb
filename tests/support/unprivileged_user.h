#pragma once
// File modes as a user without privileges meets them. The suite may run as root, which opens
// any file whatever its mode; while a guard lives, the calling thread then takes the file-system
// identity of "nobody" (Linux keeps it per thread, so other threads are untouched).
#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

namespace testing_support {

class UnprivilegedUser {
 public:
  static constexpr unsigned kNobody = 65534;

  UnprivilegedUser() {
    if (::geteuid() != 0) {
      active_ = true;
      return;
    }
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    switched_ = true;
    // The call answers the identity before it; asking again with an invalid one reads it back.
    active_ = static_cast<unsigned>(::setfsuid(static_cast<uid_t>(-1))) == kNobody;
  }
  ~UnprivilegedUser() {
    if (!switched_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  UnprivilegedUser(const UnprivilegedUser&) = delete;
  UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

  // Nothing when opening path with these open(2) flags is refused, as a test of file modes
  // needs; else why it is not (to skip the test with).
  std::optional<std::string> WhyModesAreNotEnforced(const std::string& path, int flags) const {
    if (!active_) return "root whose file-system identity cannot be changed: file modes are not enforced";
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return "this user may open " + path + " in spite of its mode: file modes are not enforced";
  }

  // Folders that user may enter and write in (set while privileged).
  static void OpenFolders(std::initializer_list<std::string> folders) {
    for (const std::string& folder : folders) {
      std::filesystem::permissions(folder, std::filesystem::perms::all);
    }
  }

 private:
  bool active_ = false;
  bool switched_ = false;
};

}  // namespace testing_support
