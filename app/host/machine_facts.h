#pragma once
// Facts about the machine the program runs on, as the desktop host answers the device queries
// the game would ask an Android host. Each reads the system when called; where the system has
// no answer the fallback is named.
#include <cstdint>
#include <string>
#include <string_view>

namespace app::machine {

struct Locale {
  std::string language;  // ISO 639, "en" when unset or "C"/"POSIX"
  std::string country;   // ISO 3166, "" when not given
  bool operator==(const Locale&) const = default;
};

// "de_DE.UTF-8@euro" -> {"de", "DE"}; "C", "POSIX" and "" -> {"en", ""}.
Locale ParseLocale(std::string_view value);
// From LC_ALL, else LC_MESSAGES, else LANG.
Locale CurrentLocale();

std::int64_t TotalMemoryBytes();      // 0 when unknown
std::int64_t AvailableMemoryBytes();  // 0 when unknown
int KernelMajorVersion();             // 0 when unknown
// The zone's name ("Europe/Berlin"): $TZ, else /etc/timezone, else the /etc/localtime link; "UTC".
std::string TimeZone();
std::string Architecture();  // "x86_64", "aarch64"; "" when unknown
std::string Board();         // the DMI board name; "unknown"
std::string Manufacturer();  // the DMI system vendor; "unknown"
bool HasCamera();            // any /dev/video* device

// A stable id for this machine and application that does not give the machine's own id away:
// 16 hex digits hashed from /etc/machine-id and the application id; "" without a machine id.
std::string AppScopedId(std::string_view applicationId);

}  // namespace app::machine
