#pragma once
// The program's journal: every log message of the main thread, stamped with frame and game time.
#include <cstdio>
#include <cstdint>

#include "engine/base/log.h"

namespace app {

class Journal {
 public:
  explicit Journal(std::FILE* out);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  std::int64_t lines() const { return lines_; }

 private:
  std::FILE* out_;
  engine::Debug::ListenerId id_ = 0;
  std::int64_t lines_ = 0;
};

}  // namespace app
