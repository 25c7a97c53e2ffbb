#pragma once
// Facts about the device. On desktop they are defaults that a "device profile" JSON file can
// replace wholesale, so that code choosing by device (filters, device records) can be tested as
// if on a phone. Readable from any thread.
//
// Profile keys (all optional; a missing key keeps its desktop default, an unknown key or a value
// of the wrong kind is an error and nothing is applied):
//   "graphicsDeviceName", "deviceModel", "deviceName": text; "systemMemorySize": MB, int >= 0;
//   "deviceType": "Unknown" | "Handheld" | "Console" | "Desktop";
//   "supportsAccelerometer", "supportsGyroscope", "supportsLocationService",
//   "supportsVibration": bool; "renderTextureFormats": list of format names (the supported set);
//   "screen": { "width", "height": int > 0, "dpi": number >= 0,
//               "safeArea": { "x", "y", "width", "height" }, "orientation": member name }.
#include <string>
#include <string_view>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

enum class RenderTextureFormat {
  ARGB32, Depth, ARGBHalf, RGB565, ARGB4444, ARGB1555, Default, DefaultHDR,
  ARGBFloat, RGFloat, RGHalf, RFloat, RHalf, R8,
};

inline constexpr int kRenderTextureFormatCount = static_cast<int>(RenderTextureFormat::R8) + 1;

const char* DeviceTypeName(DeviceType type);
const char* RenderTextureFormatName(RenderTextureFormat format);

class SystemInfo {
 public:
  static std::string graphicsDeviceName();
  // Physical memory in MB.
  static int systemMemorySize();
  static std::string deviceModel();
  static std::string deviceName();
  static DeviceType deviceType();
  static bool supportsAccelerometer();
  static bool supportsGyroscope();
  static bool supportsLocationService();
  static bool supportsVibration();
  static bool SupportsRenderTextureFormat(RenderTextureFormat format);

  // Desktop defaults first, then the profile's values (screen included). False, with *error
  // (when given: the file and the cause) and an error log, when the file cannot be read or is
  // malformed; nothing changes then.
  static bool LoadProfile(const std::string& jsonPath, std::string* error = nullptr);
  static bool LoadProfileText(std::string_view jsonText, std::string* error = nullptr);
  // Desktop defaults for every field and for the screen.
  static void ResetToDesktopDefaults();
};

}  // namespace engine
