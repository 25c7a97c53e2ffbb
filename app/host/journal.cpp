#include "app/host/journal.h"

#include "engine/base/time.h"

namespace app {

Journal::Journal(std::FILE* out) : out_(out) {
  if (out_ == nullptr) return;
  id_ = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) {
    const char* kind = m.type == engine::LogType::Log ? "" : engine::LogTypeName(m.type);
    std::fprintf(out_, "%6lld %8.3f %s%s%s\n", static_cast<long long>(engine::Time::frameCount()),
                 static_cast<double>(engine::Time::unscaledTime()), kind, *kind ? ": " : "", m.message.c_str());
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
