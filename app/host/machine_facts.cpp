/*
 * Answers questions about the machine from environment variables, small system files and POSIX
 * calls. Nothing is cached, so a later call sees a changed environment. Small readers turn a
 * missing file or variable into an empty string, and the public functions turn that into their own
 * fallback.
 */
#include "app/host/machine_facts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace app::machine {
namespace {

// A file that cannot be opened gives "", the same as an empty first line.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string OrUnknown(std::string value) { return value.empty() ? "unknown" : value; }

// A /proc/meminfo entry in bytes.
std::int64_t MemInfo(std::string_view key) {
  std::ifstream in("/proc/meminfo");
  std::string name;
  std::int64_t kilobytes = 0;
  std::string unit;
  // Reads name, number and unit as a triple, so the key must stand before the first entry that has
  // no unit.
  while (in >> name >> kilobytes >> unit) {
    // The name read still has its colon: "MemAvailable" has 12 characters, the token 13. Comparing
    // lengths too keeps a longer name with the same beginning from matching.
    if (name.size() == key.size() + 1 && name.compare(0, key.size(), key) == 0) return kilobytes * 1024;
  }
  return 0;
}

}  // namespace

Locale ParseLocale(std::string_view value) {
  // Cutting first lets "C.UTF-8" count as "C" and so become {"en", ""}.
  value = value.substr(0, value.find_first_of(".@"));
  if (value.empty() || value == "C" || value == "POSIX") return {"en", ""};
  const auto underscore = value.find('_');
  if (underscore == std::string_view::npos) return {std::string(value), ""};
  return {std::string(value.substr(0, underscore)), std::string(value.substr(underscore + 1))};
}

Locale CurrentLocale() {
  // The first non-empty variable decides; one set to "" is passed over like an unset one.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = Env(name);
    if (!value.empty()) return ParseLocale(value);
  }
  return ParseLocale("");
}

std::int64_t TotalMemoryBytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<std::int64_t>(pages) * size : 0;
}

std::int64_t AvailableMemoryBytes() { return MemInfo("MemAvailable"); }

int KernelMajorVersion() {
  utsname name{};
  if (::uname(&name) != 0) return 0;
  // atoi stops at the first non-digit, so "6.8.0-generic" gives 6.
  return std::atoi(name.release);
}

std::string TimeZone() {
  std::string zone = Env("TZ");
  if (!zone.empty() && zone[0] == ':') zone.erase(0, 1);
  if (zone.empty()) zone = FirstLine("/etc/timezone");
  if (zone.empty()) {
    std::error_code ec;
    const std::string link = std::filesystem::read_symlink("/etc/localtime", ec).string();
    const auto at = link.find("zoneinfo/");
    // 9 is the length of "zoneinfo/": a link to /usr/share/zoneinfo/Europe/Berlin gives
    // "Europe/Berlin".
    if (!ec && at != std::string::npos) zone = link.substr(at + 9);
  }
  return zone.empty() ? "UTC" : zone;
}

std::string Architecture() {
  utsname name{};
  return ::uname(&name) == 0 ? name.machine : "";
}

std::string Board() { return OrUnknown(FirstLine("/sys/devices/virtual/dmi/id/board_name")); }
std::string Manufacturer() { return OrUnknown(FirstLine("/sys/devices/virtual/dmi/id/sys_vendor")); }

bool HasCamera() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    if (entry.path().filename().string().rfind("video", 0) == 0) return true;
  }
  return false;
}

std::string AppScopedId(std::string_view applicationId) {
  const std::string machineId = FirstLine("/etc/machine-id");
  if (machineId.empty()) return "";
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  auto mix = [&hash](std::string_view text) {
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  };
  mix(machineId);
  // The separator marks where the machine's id ends and the application's begins.
  mix("/");
  mix(applicationId);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace app::machine
