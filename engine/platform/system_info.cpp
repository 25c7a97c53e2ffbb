/*
 * Answers questions about the device from one shared DeviceFacts record, which starts as desktop
 * values and can be replaced by a JSON profile. A load parses the text, lets ProfileReader fill
 * local drafts of the device and screen facts, and stops at the first bad value, so shared state
 * is touched only after the whole profile has passed. The device draft then replaces the record
 * under State().mutex, and the screen draft goes to Screen through its own setters. The getters
 * take the same mutex and return by value.
 */
#include "engine/platform/system_info.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

constexpr std::size_t kMaxProfileBytes = 1024u * 1024u;

// Indexed by RenderTextureFormat, so the order must match the enum. The array takes its length
// from kRenderTextureFormatCount: a format added without a name here would leave a null pointer at
// the end, which IndexOf must never compare.
constexpr std::array<const char*, kRenderTextureFormatCount> kFormatNames = {
    "ARGB32",     "Depth",     "ARGBHalf", "RGB565", "ARGB4444", "ARGB1555", "Default",
    "DefaultHDR", "ARGBFloat", "RGFloat",  "RGHalf", "RFloat",   "RHalf",    "R8",
};

constexpr std::array<const char*, 4> kDeviceTypeNames = {"Unknown", "Handheld", "Console",
                                                         "Desktop"};

// Same order as ScreenOrientation, since ScreenPart casts the index found here straight to the
// enum.
constexpr std::array<const char*, 5> kOrientationNames = {
    "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "AutoRotation"};

struct DeviceFacts {
  std::string graphicsDeviceName = "Generic Desktop Renderer";
  int systemMemorySize = 0;
  std::string deviceModel = "Desktop";
  std::string deviceName = "Desktop";
  DeviceType deviceType = DeviceType::Desktop;
  bool supportsAccelerometer = false;
  bool supportsGyroscope = false;
  bool supportsLocationService = false;
  bool supportsVibration = false;
  std::array<bool, kRenderTextureFormatCount> formats{};
};

// Draft of a profile's screen section. An unset safeArea means the profile gave none, and Screen
// then keeps the whole-screen area that SetSize leaves.
struct ScreenFacts {
  int width = Screen::kDesktopWidth;
  int height = Screen::kDesktopHeight;
  float dpi = 0.0f;
  std::optional<Rect> safeArea;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

int PhysicalMemoryMB() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  // sysconf returns -1 when it cannot tell; the size is then reported as 0.
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so that a 32-bit long cannot overflow: 4194304 pages of 4096 bytes
  // give 16384 MB.
  const long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
  return mb > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                              : static_cast<int>(mb);
}

DeviceFacts DesktopFacts() {
  DeviceFacts f;
  f.systemMemorySize = PhysicalMemoryMB();
  // formats starts all false in DeviceFacts; the desktop claims every format.
  f.formats.fill(true);
  return f;
}

struct InfoState {
  std::mutex mutex;
  DeviceFacts facts = DesktopFacts();
};

// Built on first use, and C++ makes that initialization happen once even when several threads
// arrive together.
InfoState& State() {
  static InfoState state;
  return state;
}

template <std::size_t N>
int IndexOf(const std::array<const char*, N>& names, const std::string& name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name == names[i]) return static_cast<int>(i);
  }
  return -1;
}

// Reads profile values into facts; an error text on the first bad one.
class ProfileReader {
 public:
  std::string error;

  bool Text(const Json& v, const char* key, std::string* out) {
    if (!v.is_string()) return Fail(key, "expected text");
    *out = v.get<std::string>();
    return true;
  }
  bool Flag(const Json& v, const char* key, bool* out) {
    if (!v.is_boolean()) return Fail(key, "expected true or false");
    *out = v.get<bool>();
    return true;
  }
  bool Int(const Json& v, const char* key, int minimum, int* out) {
    if (!v.is_number_integer()) return Fail(key, "expected an integer");
    const auto i = v.get<std::int64_t>();
    // An unsigned value is checked in its own type first: 18446744073709551615 read as int64 would
    // turn into -1, which no longer shows that it was too large.
    if ((v.is_number_unsigned() && v.get<std::uint64_t>() > 0x7fffffffu) || i < minimum ||
        i > std::numeric_limits<int>::max()) {
      return Fail(key, "expected an integer >= " + std::to_string(minimum));
    }
    *out = static_cast<int>(i);
    return true;
  }
  bool Number(const Json& v, const char* key, float* out) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) return Fail(key, "expected a number");
    *out = static_cast<float>(v.get<double>());
    return true;
  }
  template <std::size_t N>
  bool Name(const Json& v, const char* key, const std::array<const char*, N>& names, int* out) {
    // An unknown name leaves -1 in *out, so the value counts only when this returns true.
    if (!v.is_string() || (*out = IndexOf(names, v.get<std::string>())) < 0) {
      return Fail(key, "unknown name " + v.dump());
    }
    return true;
  }
  bool Fail(const std::string& key, const std::string& what) {
    error = "\"" + key + "\": " + what;
    return false;
  }

  bool Device(const std::string& key, const Json& v, DeviceFacts* f) {
    int index = 0;
    if (key == "graphicsDeviceName") return Text(v, "graphicsDeviceName", &f->graphicsDeviceName);
    if (key == "deviceModel") return Text(v, "deviceModel", &f->deviceModel);
    if (key == "deviceName") return Text(v, "deviceName", &f->deviceName);
    if (key == "systemMemorySize") return Int(v, "systemMemorySize", 0, &f->systemMemorySize);
    if (key == "supportsAccelerometer")
      return Flag(v, "supportsAccelerometer", &f->supportsAccelerometer);
    if (key == "supportsGyroscope") return Flag(v, "supportsGyroscope", &f->supportsGyroscope);
    if (key == "supportsLocationService") {
      return Flag(v, "supportsLocationService", &f->supportsLocationService);
    }
    if (key == "supportsVibration") return Flag(v, "supportsVibration", &f->supportsVibration);
    if (key == "deviceType") {
      if (!Name(v, "deviceType", kDeviceTypeNames, &index)) return false;
      f->deviceType = static_cast<DeviceType>(index);
      return true;
    }
    if (key == "renderTextureFormats") return Formats(v, f);
    return Fail(key, "unknown key");
  }

  bool Formats(const Json& v, DeviceFacts* f) {
    if (!v.is_array()) return Fail("renderTextureFormats", "expected a list of format names");
    // The list is the complete supported set, so the desktop's all-true start is cleared first. A
    // list of ARGB32 and R8 leaves just entries 0 and 13 true, and an empty list leaves none.
    f->formats.fill(false);
    for (const Json& name : v) {
      int index = 0;
      if (!Name(name, "renderTextureFormats", kFormatNames, &index)) return false;
      f->formats[static_cast<std::size_t>(index)] = true;
    }
    return true;
  }

  bool ScreenPart(const Json& v, ScreenFacts* s) {
    if (!v.is_object()) return Fail("screen", "expected an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& key = it.key();
      int index = 0;
      bool ok = false;
      if (key == "width") {
        ok = Int(it.value(), "screen.width", 1, &s->width);
      } else if (key == "height") {
        ok = Int(it.value(), "screen.height", 1, &s->height);
      } else if (key == "dpi") {
        ok = Number(it.value(), "screen.dpi", &s->dpi) &&
             (s->dpi >= 0.0f || Fail("screen.dpi", "expected a number >= 0"));
      } else if (key == "safeArea") {
        ok = SafeArea(it.value(), s);
      } else if (key == "orientation") {
        ok = Name(it.value(), "screen.orientation", kOrientationNames, &index);
        // The cast also runs after a failed Name, but the draft is then discarded along with the
        // whole profile.
        s->orientation = static_cast<ScreenOrientation>(index);
      } else {
        ok = Fail("screen." + key, "unknown key");
      }
      if (!ok) return false;
    }
    return true;
  }

  bool SafeArea(const Json& v, ScreenFacts* s) {
    if (!v.is_object()) return Fail("screen.safeArea", "expected an object");
    Rect r;
    // Each key is paired with the field it fills. All four are required, and s->safeArea is set
    // only after the last one was read.
    const std::pair<const char*, float*> parts[] = {
        {"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}};
    for (const auto& [name, field] : parts) {
      const Json* value = v.contains(name) ? &v.at(name) : nullptr;
      if (value == nullptr) return Fail(std::string("screen.safeArea.") + name, "missing");
      if (!Number(*value, "screen.safeArea", field)) return false;
    }
    s->safeArea = r;
    return true;
  }
};

bool Refuse(const std::string& message, std::string* error) {
  Debug::LogError("SystemInfo: " + message);
  if (error) *error = message;
  return false;
}

}  // namespace

const char* DeviceTypeName(DeviceType type) {
  // A negative enum value becomes a huge size_t here, so one comparison catches values off both
  // ends.
  const auto i = static_cast<std::size_t>(type);
  return i < kDeviceTypeNames.size() ? kDeviceTypeNames[i] : "Unknown";
}

const char* RenderTextureFormatName(RenderTextureFormat format) {
  const auto i = static_cast<std::size_t>(format);
  return i < kFormatNames.size() ? kFormatNames[i] : "Default";
}

std::string SystemInfo::graphicsDeviceName() {
  // The returned copy is made before the lock is released, so a profile load on another thread
  // cannot change the string while it is being copied. The other getters follow the same pattern.
  std::lock_guard lock(State().mutex);
  return State().facts.graphicsDeviceName;
}

int SystemInfo::systemMemorySize() {
  std::lock_guard lock(State().mutex);
  return State().facts.systemMemorySize;
}

std::string SystemInfo::deviceModel() {
  std::lock_guard lock(State().mutex);
  return State().facts.deviceModel;
}

std::string SystemInfo::deviceName() {
  std::lock_guard lock(State().mutex);
  return State().facts.deviceName;
}

DeviceType SystemInfo::deviceType() {
  std::lock_guard lock(State().mutex);
  return State().facts.deviceType;
}

bool SystemInfo::supportsAccelerometer() {
  std::lock_guard lock(State().mutex);
  return State().facts.supportsAccelerometer;
}

bool SystemInfo::supportsGyroscope() {
  std::lock_guard lock(State().mutex);
  return State().facts.supportsGyroscope;
}

bool SystemInfo::supportsLocationService() {
  std::lock_guard lock(State().mutex);
  return State().facts.supportsLocationService;
}

bool SystemInfo::supportsVibration() {
  std::lock_guard lock(State().mutex);
  return State().facts.supportsVibration;
}

bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
  // A value outside the enum counts as unsupported; the bound is tested before indexing.
  const auto i = static_cast<std::size_t>(format);
  std::lock_guard lock(State().mutex);
  return i < State().facts.formats.size() && State().facts.formats[i];
}

bool SystemInfo::LoadProfile(const std::string& jsonPath, std::string* error) {
  std::string why;
  const auto text = Files::ReadText(jsonPath, kMaxProfileBytes, &why);
  if (!text) return Refuse("cannot read device profile " + jsonPath + ": " + why, error);
  // LoadProfileText reports into a local text so the path can be put in front; it has already
  // logged the cause by then.
  std::string problem;
  if (LoadProfileText(*text, &problem)) return true;
  if (error) *error = jsonPath + ": " + problem;
  return false;
}

bool SystemInfo::LoadProfileText(std::string_view jsonText, std::string* error) {
  std::string parseError;
  const auto json = ParseJson(jsonText, &parseError);
  if (!json) return Refuse("malformed device profile: " + parseError, error);
  if (!json->is_object()) return Refuse("device profile: expected a JSON object", error);
  // Starting from fresh desktop facts, not the current ones, keeps values of an earlier profile
  // out of this one: a key missing now goes back to its desktop value.
  DeviceFacts facts = DesktopFacts();
  ScreenFacts screen;
  ProfileReader reader;
  for (auto it = json->begin(); it != json->end(); ++it) {
    const bool ok = it.key() == "screen" ? reader.ScreenPart(it.value(), &screen)
                                         : reader.Device(it.key(), it.value(), &facts);
    if (!ok) return Refuse("device profile: " + reader.error, error);
  }
  {
    std::lock_guard lock(State().mutex);
    State().facts = facts;
  }
  // Order matters: SetSize resets the safe area to the whole screen, so SetSafeArea has to follow
  // it, and it then clips against the new size. State().mutex is already released when these calls
  // run.
  Screen::ResetToDefaults();
  Screen::SetSize(screen.width, screen.height, screen.dpi);
  if (screen.safeArea) Screen::SetSafeArea(*screen.safeArea);
  Screen::SetOrientation(screen.orientation);
  return true;
}

void SystemInfo::ResetToDesktopDefaults() {
  {
    std::lock_guard lock(State().mutex);
    State().facts = DesktopFacts();
  }
  Screen::ResetToDefaults();
}

}  // namespace engine
