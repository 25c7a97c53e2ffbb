#include "app/host/journal.h"

#include <string>

#include "engine/base/time.h"

namespace app {
namespace {

// One line per event: a message's own line breaks are written as \n and \r.
std::string OneLine(const std::string& message) {
  std::string line;
  line.reserve(message.size());
  for (const char c : message) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace

Journal::Journal(std::FILE* out) : out_(out) {
  if (out_ == nullptr) return;
  id_ = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) {
    const char* kind = m.type == engine::LogType::Log ? "" : engine::LogTypeName(m.type);
    std::fprintf(out_, "%6lld %8.3f %s%s%s\n", static_cast<long long>(engine::Time::frameCount()),
                 static_cast<double>(engine::Time::unscaledTime()), kind, *kind ? ": " : "", OneLine(m.message).c_str());
    std::fflush(out_);  // a line at a time, so a pipe or a killed run still has every line
    ++lines_;
  });
}

Journal::~Journal() {
  if (out_ == nullptr) return;
  engine::Debug::Unsubscribe(id_);
  std::fflush(out_);
}

}  // namespace app
