#include "engine/platform/touch_recorder.h"

#include <cstdio>

#include "engine/platform/files.h"

namespace engine {

void TouchRecorder::Stamp(float gameTime) {
  for (const TouchEvent& e : pending_) {
    // %.9g keeps every float exact, so a replay applies each event in the frame it came in.
    char line[160];
    std::snprintf(line, sizeof line, "%.9g %d %s %.9g %.9g", static_cast<double>(gameTime), e.fingerId,
                  TouchPhaseName(e.phase), static_cast<double>(e.position.x), static_cast<double>(e.position.y));
    lines_.emplace_back(line);
  }
  pending_.clear();
}

std::string TouchRecorder::Text() const {
  std::string text = "# time finger phase x y  (recorded; pixels, origin bottom left)\n";
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

bool TouchRecorder::Write(const std::string& path, std::string* error) const {
  if (Files::WriteTextAtomic(path, Text())) return true;
  if (error != nullptr) *error = "cannot write the touch recording '" + path + "'";
  return false;
}

}  // namespace engine
