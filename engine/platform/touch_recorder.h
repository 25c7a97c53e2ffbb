#pragma once
// Writes the touches a person makes as a touch script (the format TouchScript reads), so that a
// session played by hand replays the same touches. Events are collected while a frame's input is
// gathered and stamped with that frame's game time, the time at which a replay applies them.
#include <string>
#include <vector>

#include "engine/platform/touch.h"

namespace engine {

class TouchRecorder {
 public:
  void Add(const TouchEvent& event) { pending_.push_back(event); }
  // Gives every event added since the last call the game time of the frame that read them.
  void Stamp(float gameTime);
  // The script text: a header comment, then one "time finger phase x y" line per event.
  std::string Text() const;
  // Writes Text() to path (replacing it whole); false with *error on failure.
  bool Write(const std::string& path, std::string* error) const;
  std::size_t size() const { return lines_.size(); }

 private:
  std::vector<TouchEvent> pending_;
  std::vector<std::string> lines_;
};

}  // namespace engine
