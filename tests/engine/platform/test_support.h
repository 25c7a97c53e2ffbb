#pragma once
// Helpers shared by the platform tests: a scratch folder and a log recorder.
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace engine::test_support {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zanthe-platform-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Records warnings and errors while alive; echo to stderr is turned off meanwhile.
class LogRecorder {
 public:
  LogRecorder() {
    Debug::SetEcho(false, false);
    id_ = Debug::SubscribeThreaded([this](const LogMessage& m) {
      std::lock_guard lock(mutex_);
      if (m.type == LogType::Warning) warnings_.push_back(m.message);
      if (m.type == LogType::Error || m.type == LogType::Exception) errors_.push_back(m.message);
    });
  }
  ~LogRecorder() {
    Debug::Unsubscribe(id_);
    Debug::SetEcho(false, true);
  }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> warnings() {
    std::lock_guard lock(mutex_);
    return warnings_;
  }
  std::vector<std::string> errors() {
    std::lock_guard lock(mutex_);
    return errors_;
  }

 private:
  Debug::ListenerId id_ = 0;
  std::mutex mutex_;
  std::vector<std::string> warnings_;
  std::vector<std::string> errors_;
};

}  // namespace engine::test_support
