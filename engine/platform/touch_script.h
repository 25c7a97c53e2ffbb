#pragma once
// A scripted feed of touches and keys for headless runs. Text format, one event a line:
//   time finger phase x y      e.g. "0.5 0 began 100 200"
//   time key NAME down|up      e.g. "2 key Escape down"
//   time host OBJECT METHOD [ARGUMENT]   e.g. "1 host OmbrixVorlix OnParentsTap": a call-back
//                              from the host, as when the player taps one of its tiles (posted
//                              then, delivered at the next frame start; the argument is one word)
// time: seconds of game time (>= 0, never decreasing down the file); finger: an id >= 0;
// phase: began|moved|stationary|ended|canceled; x, y: pixels, origin bottom-left. "#" starts a
// comment; blank lines are skipped. Input::BeginFrame applies, in file order, every event whose
// time has come.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/host_callbacks.h"
#include "engine/platform/key_code.h"
#include "engine/platform/touch.h"

namespace engine {

struct ScriptedEvent {
  float time = 0.0f;
  int line = 0;
  bool isKey = false;
  TouchEvent touch;             // when !isKey
  KeyCode key = KeyCode::None;  // when isKey
  bool down = false;            // when isKey
  std::optional<HostCallback> host;  // a host line: neither touch nor key
};

class TouchScript {
 public:
  static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

  // The script, or nothing with *error (when given) naming the first bad line: "line 3: ...".
  static std::optional<TouchScript> Parse(std::string_view text, std::string* error = nullptr);
  static std::optional<TouchScript> Load(const std::string& path, std::string* error = nullptr);

  const std::vector<ScriptedEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  // Time of the last event (s); 0 when empty.
  float duration() const { return events_.empty() ? 0.0f : events_.back().time; }

 private:
  std::vector<ScriptedEvent> events_;
};

}  // namespace engine
