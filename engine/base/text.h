#pragma once
// Text helpers: ASCII case folding, trimming and searching, positional formatting, number
// formatting and parsing in the invariant form ('.' decimal separator) and enum name tables.
// Regular expressions from data are in regex.h.
#include <array>
#include <charconv>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Case folding is ASCII only; other bytes (UTF-8 sequences) compare exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
// Without leading and trailing ASCII white space.
std::string Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix, bool ignoreCase = false);
bool Contains(std::string_view text, std::string_view part, bool ignoreCase = false);
// Position of the first occurrence, -1 when absent (0 for an empty part).
int IndexOf(std::string_view text, std::string_view part, bool ignoreCase = false);
// Every piece between separators, empty pieces included unless removeEmpty.
std::vector<std::string> Split(std::string_view text, char separator, bool removeEmpty = false);

// Fixed decimals ("0.00" for 2): the shortest decimal that reads back as value, rounded half
// away from zero, so 2.675f gives "2.68" and -2.5f with 0 decimals "-3". Negative results
// that round to zero print without a sign; NaN and infinities print as "NaN", "Infinity",
// "-Infinity". decimals is clamped to [0, 99].
std::string FormatFixed(float value, int decimals);

// Whole text (surrounding white space allowed), optional sign, digits; nullopt for anything
// else and for values out of range.
std::optional<int> ParseInt(std::string_view text);
// Decimal or exponent form with '.' ("1.5", "-2e3", ".5"), "Infinity", "NaN"; nullopt for
// anything else and for values out of float range.
std::optional<float> ParseFloat(std::string_view text);

// ---- Enum name tables -------------------------------------------------------------------
// Declared next to the enum, in its namespace:
//   enum class Shape { None = 0, Sphere = 1 };
//   ENGINE_ENUM_NAMES(Shape, {Shape::None, "None"}, {Shape::Sphere, "Sphere"})
// or inside the class for a nested enum: ENGINE_NESTED_ENUM_NAMES(...). The table is found
// by argument-dependent lookup; EnumNames<E> may also be specialised directly.

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
struct EnumNames {
  static std::span<const EnumEntry<E>> Entries()
    requires requires { EnumNameTable(E{}); }
  {
    return EnumNameTable(E{});
  }
};

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires { EnumNames<E>::Entries(); };

// The member's name; a value without a name prints as its number.
template <HasEnumNames E>
std::string EnumToString(E value) {
  for (const auto& entry : EnumNames<E>::Entries())
    if (entry.value == value) return std::string(entry.name);
  return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// Names only (no numbers, no white space); the first entry that matches.
template <HasEnumNames E>
std::optional<E> EnumFromString(std::string_view name, bool ignoreCase = false) {
  for (const auto& entry : EnumNames<E>::Entries()) {
    if (ignoreCase ? EqualsIgnoreCase(entry.name, name) : entry.name == name) return entry.value;
  }
  return std::nullopt;
}

#define ENGINE_ENUM_NAMES(Enum, ...)                                                   \
  [[maybe_unused]] inline std::span<const ::engine::EnumEntry<Enum>> EnumNameTable(Enum) { \
    static constexpr ::engine::EnumEntry<Enum> kTable[] = {__VA_ARGS__};              \
    return kTable;                                                                     \
  }

#define ENGINE_NESTED_ENUM_NAMES(Enum, ...)                                    \
  friend std::span<const ::engine::EnumEntry<Enum>> EnumNameTable(Enum) {      \
    static constexpr ::engine::EnumEntry<Enum> kTable[] = {__VA_ARGS__};      \
    return kTable;                                                             \
  }

// ---- Positional formatting ---------------------------------------------------------------

namespace detail {

std::string FloatToText(double value, bool single);
// Fills "{n}" from args; "{{" and "}}" are literal braces. A malformed or out-of-range
// placeholder is copied as it stands and a warning is logged.
std::string FormatTexts(std::string_view format, std::span<const std::string> args);

template <class T>
std::string ToText(const T& value) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<D, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_integral_v<D>) {
    return std::to_string(value);
  } else if constexpr (std::is_floating_point_v<D>) {
    return FloatToText(static_cast<double>(value), std::is_same_v<D, float>);
  } else if constexpr (std::is_enum_v<D>) {
    if constexpr (HasEnumNames<D>) {
      return EnumToString(value);
    } else {
      return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<D>>(value)));
    }
  } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    static_assert(std::is_convertible_v<const D&, std::string_view>,
                  "Format takes numbers, bools, enums and text");
    return {};
  }
}

}  // namespace detail

// Positional formatting: Format("{0} and {1}", a, b). Numbers print in the invariant form
// (floats as the shortest text that reads back), bools as "True"/"False", enums by name.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  const std::array<std::string, sizeof...(Args)> texts{detail::ToText(args)...};
  return detail::FormatTexts(format, texts);
}

}  // namespace engine
