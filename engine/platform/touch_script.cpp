/*
 * Turns script text into a time-ordered list of touch, key and host events. Parse cuts the text
 * into lines, drops comments, splits each line into tokens and has ParseEvent choose the event
 * kind by the second token. The first bad line ends the parse with no script at all, so callers
 * see either a complete script or an error. Load adds reading the file and puts its path before
 * the message.
 */
#include "engine/platform/touch_script.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/platform/files.h"

namespace engine {
namespace {

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A token as an error message shows it: quoted, and cut when long, so that a line of megabytes
// does not become a message of megabytes.
std::string Quoted(std::string_view token) {
  constexpr std::size_t kShown = 32;
  if (token.size() <= kShown) return "\"" + std::string(token) + "\"";
  return "\"" + std::string(token.substr(0, kShown)) + "...\" (" + std::to_string(token.size()) +
         " characters)";
}

// The whole token must be a number: 0.5x stops from_chars before the end and is refused.
// from_chars also accepts inf and nan, which isfinite turns away; a NaN time would defeat the
// order check in Parse.
bool ParseFloat(std::string_view text, float* out) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(*out);
}

bool ParseInt(std::string_view text, int* out) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Fills event from the tokens of one line; an error text when they do not make an event.
std::string ParseEvent(const std::vector<std::string_view>& t, ScriptedEvent* event) {
  // Parse skips lines with no tokens, so t[0] exists.
  if (!ParseFloat(t[0], &event->time) || event->time < 0.0f) {
    return "bad time " + Quoted(t[0]) + " (seconds >= 0 expected)";
  }
  if (t.size() > 1 && t[1] == "key") {
    if (t.size() != 4) return "expected \"time key NAME down|up\"";
    const auto key = ParseKeyCode(t[2]);
    if (!key || *key == KeyCode::None) return "unknown key " + Quoted(t[2]);
    if (t[3] != "down" && t[3] != "up") return "expected down or up, got " + Quoted(t[3]);
    event->isKey = true;
    event->key = *key;
    event->down = t[3] == "down";
    return {};
  }
  if (t.size() > 1 && t[1] == "host") {
    if (t.size() != 4 && t.size() != 5) return "expected \"time host OBJECT METHOD [ARGUMENT]\"";
    // Copies the words, because the tokens are views into the script text. isKey stays false, so
    // host must be tested before treating the event as a touch.
    event->host = HostCallback{std::string(t[2]), std::string(t[3]), std::nullopt};
    if (t.size() == 5) event->host->argument = std::string(t[4]);
    return {};
  }
  if (t.size() != 5) return "expected \"time finger phase x y\"";
  if (!ParseInt(t[1], &event->touch.fingerId) || event->touch.fingerId < 0) {
    return "bad finger id " + Quoted(t[1]);
  }
  const auto phase = ParseTouchPhase(t[2]);
  if (!phase) return "unknown phase " + Quoted(t[2]);
  event->touch.phase = *phase;
  if (!ParseFloat(t[3], &event->touch.position.x) || !ParseFloat(t[4], &event->touch.position.y)) {
    return "bad position " + Quoted(t[3]) + " " + Quoted(t[4]);
  }
  return {};
}

}  // namespace

std::optional<TouchScript> TouchScript::Parse(std::string_view text, std::string* error) {
  TouchScript script;
  int lineNumber = 0;
  std::size_t start = 0;
  // start may equal text.size(), which yields one last empty line after a final newline; it has no
  // tokens and is skipped. An empty text thus gives an empty script, not an error.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    // Tokens splits at spaces and tabs alone, so the carriage return of a CRLF line would stick to
    // the last token and make 200 unreadable as a number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto tokens = Tokens(line);
    if (tokens.empty()) continue;
    ScriptedEvent event;
    event.line = lineNumber;
    std::string problem = ParseEvent(tokens, &event);
    // Equal times are allowed and keep their file order.
    if (problem.empty() && !script.events_.empty() && event.time < script.events_.back().time) {
      problem =
          "time goes back (earlier than line " + std::to_string(script.events_.back().line) + ")";
    }
    if (!problem.empty()) {
      if (error) *error = "line " + std::to_string(lineNumber) + ": " + problem;
      return std::nullopt;
    }
    script.events_.push_back(event);
  }
  return script;
}

std::optional<TouchScript> TouchScript::Load(const std::string& path, std::string* error) {
  std::string why;
  const auto text = Files::ReadText(path, kMaxFileBytes, &why);
  if (!text) {
    if (error) *error = "cannot read touch script " + path + ": " + why;
    return std::nullopt;
  }
  std::string problem;
  auto script = Parse(*text, &problem);
  if (!script && error) *error = path + ": " + problem;
  return script;
}

}  // namespace engine
