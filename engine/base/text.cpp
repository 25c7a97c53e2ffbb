/*
 * Searches, splits, parses and formats text byte by byte, without regard to the locale. Case
 * folding and trimming know ASCII only, so the bytes of other UTF-8 characters pass through
 * unchanged. The parsers trim first and then demand that the number uses up all that is left.
 * FormatFixed rounds on decimal digits instead of doing float arithmetic.
 */
#include "engine/base/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"

namespace engine {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimView(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// There is no bounds check here: the caller makes sure that pos + part.size() does not pass the
// end of text.
bool EqualAt(std::string_view text, std::size_t pos, std::string_view part, bool ignoreCase) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char a = text[pos + i], b = part[i];
    if (ignoreCase ? LowerAscii(a) != LowerAscii(b) : a != b) return false;
  }
  return true;
}

// Adds one to a string of decimal digits.
void IncrementDigits(std::string& digits) {
  // The carry runs from the right: "129" becomes "130" and "99" becomes "100". An empty string
  // becomes "1", which FormatFixed needs when it rounds 0.7 to no decimals.
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

const char* NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && EqualAt(a, 0, b, true);
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

bool StartsWith(std::string_view text, std::string_view prefix, bool ignoreCase) {
  return text.size() >= prefix.size() && EqualAt(text, 0, prefix, ignoreCase);
}

int IndexOf(std::string_view text, std::string_view part, bool ignoreCase) {
  if (part.size() > text.size()) return -1;
  // An empty part is found at 0, even in an empty text.
  for (std::size_t pos = 0; pos + part.size() <= text.size(); ++pos)
    if (EqualAt(text, pos, part, ignoreCase)) return static_cast<int>(pos);
  return -1;
}

bool Contains(std::string_view text, std::string_view part, bool ignoreCase) {
  return IndexOf(text, part, ignoreCase) >= 0;
}

std::vector<std::string> Split(std::string_view text, char separator, bool removeEmpty) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // A separator at the end leaves an empty last piece: "a,,b," split at commas gives "a", "", "b",
  // "", or just "a", "b" with removeEmpty. An empty text gives one empty piece, or none with
  // removeEmpty.
  while (true) {
    const std::size_t end = text.find(separator, start);
    const std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!removeEmpty || !piece.empty()) pieces.emplace_back(piece);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pieces;
}

// Rounds the shortest decimal form, not the exact binary value. For 2.675f and two decimals the
// digits are 2675 with exponent 0, so keep is 3, "267" is followed by a 5 and the result is 2.68,
// although the stored float lies slightly below 2.675.
std::string FormatFixed(float value, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  decimals = std::clamp(decimals, 0, 99);

  // Shortest round-trip digits d1 d2 ... with exponent e: |value| = 0.d1d2... * 10^(e + 1).
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const bool negative = !sci.empty() && sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const std::size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (IsDigit(c)) digits += c;
  int exponent = 0;
  std::string_view expText = sci.substr(ePos + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

  // Scaled by 10^decimals, the integer part keeps `keep` leading digits.
  const long keep = static_cast<long>(exponent) + 1 + decimals;
  // Stays empty when keep is negative, as the value is then too small to round up: 0.004 to one
  // decimal has keep -1 and gives 0.0.
  std::string whole;
  if (keep >= static_cast<long>(digits.size())) {
    // 1.5 to three decimals has keep 4, so "15" is padded to "1500" and later becomes 1.500.
    whole = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
  } else if (keep >= 0) {
    whole = digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') IncrementDigits(whole);  // half away
  }
  // With no digit other than 0 the search gives npos, which min turns into erasing the whole
  // string. Zero and values rounded away thus both end up empty.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  const bool isZero = whole.empty();
  // Makes room for one digit before the point: 0.05 to two decimals arrives as "5", becomes "005"
  // and then 0.05.
  if (whole.size() < static_cast<std::size_t>(decimals) + 1)
    whole.insert(0, static_cast<std::size_t>(decimals) + 1 - whole.size(), '0');
  if (decimals > 0) whole.insert(whole.size() - static_cast<std::size_t>(decimals), 1, '.');
  // The sign goes when nothing but zeros is left, so -0.04 to one decimal gives 0.0.
  return (negative && !isZero) ? "-" + whole : whole;
}

// Drops a leading '+' that is followed by a digit or '.'; from_chars takes only '-'.
static std::string_view StripPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && (IsDigit(text[1]) || text[1] == '.'))
    text.remove_prefix(1);
  return text;
}

std::optional<int> ParseInt(std::string_view text) {
  text = StripPlus(TrimView(text));
  int value = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  // The pointer test refuses trailing text such as "12px"; the error code covers empty text and
  // numbers that do not fit an int.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  text = StripPlus(TrimView(text));
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also takes "inf", "infinity" and "nan" in either case, so the caller can get a
  // value that is not finite.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace detail {

std::string FloatToText(double value, bool single) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  char buf[64];
  // A float must be narrowed back before printing, or 0.1f would come out as 0.10000000149011612
  // instead of 0.1.
  const auto res = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                          : std::to_chars(buf, buf + sizeof buf, value);
  std::string out(buf, res.ptr);
  std::replace(out.begin(), out.end(), 'e', 'E');
  return out;
}

std::string FormatTexts(std::string_view format, std::span<const std::string> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  bool malformed = false;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Doubled braces are tested before placeholders, so "{{0}}" gives the text {0} and uses no
    // argument.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;  // "{{" or "}}"
      i += 2;
      continue;
    }
    if (c == '}') {  // a lone closing brace
      malformed = true;
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // "{digits}"
    std::size_t j = i + 1;
    while (j < format.size() && IsDigit(format[j])) ++j;
    std::size_t index = 0;
    const bool hasDigits = j > i + 1;
    const bool closed = j < format.size() && format[j] == '}';
    const auto res = std::from_chars(format.data() + i + 1, format.data() + j, index);
    if (hasDigits && closed && res.ec == std::errc() && index < args.size()) {
      // The argument goes straight to the output and is not scanned, so braces inside it stay as
      // they are.
      out += args[index];
      i = j + 1;
    } else {
      // Only the brace is copied and the scan goes on right after it, so a bad placeholder comes
      // out as written: "{5}" with one argument stays "{5}". The flag keeps it to one warning per
      // call.
      malformed = true;
      out += c;
      ++i;
    }
  }
  if (malformed) {
    Debug::LogWarning("Format: malformed or missing placeholder in \"" + std::string(format) +
                      "\"");
  }
  return out;
}

}  // namespace detail

}  // namespace engine
