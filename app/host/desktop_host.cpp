/*
 * Answers the game's calls into its host from a table keyed by class and method name. The
 * constructor makes one object for each singleton class and fills the table. A call then passes
 * from an engine override to Dispatch, which picks the overload whose kind, result and parameter
 * types match, and runs its handler. Handlers journal a line, answer a value or post call-backs to
 * the root object. An intro movie with a length outlasts its call: the handler starts a countdown
 * and pauses the game, and HoldFrame runs it down and resumes. Many handlers capture this, so the
 * table belongs to the object that built it.
 */
#include "app/host/desktop_host.h"

#include <cstdio>

#include "app/host/machine_facts.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/host_callbacks.h"
#include "engine/platform/json.h"

namespace app {
namespace {

using engine::HostArgs;
using engine::HostObject;
using engine::HostType;
using engine::HostValue;

constexpr HostType kVoid = HostType::Void, kBool = HostType::Boolean, kInt = HostType::Int, kLong = HostType::Long,
                   kFloat = HostType::Float, kDouble = HostType::Double, kString = HostType::String,
                   kObject = HostType::Object;

// These names are lookup keys and must match the caller's spelling exactly. The bridge, analytics
// and adjust classes also get an instance; device info and logging have static methods only.
constexpr const char* kBridge = "com.ombrixvale.NativeBridge";
constexpr const char* kDeviceInfo = "com.ombrixvale.plugin.AndroidDeviceInfo";
constexpr const char* kAnalytics = "com.ombrixvale.plugin.AnalyticsManager";
constexpr const char* kAdjust = "com.ombrixvale.plugin.AdjustHelper";
constexpr const char* kLogging = "com.ombrixvale.Logging";

// Neither the index nor the type is checked against the method here: Dispatch has already matched
// both with Fits, and std::get throws if a handler reads a type it did not declare. The reference
// points into args, so copy the text if it must outlive the call.
const std::string& Text(const HostArgs& args, std::size_t i) { return std::get<std::string>(args[i]); }
bool Flag(const HostArgs& args, std::size_t i) { return std::get<bool>(args[i]); }

void Journal(const std::string& line) { engine::Debug::Log("host: " + line); }

// Serves the void calls: the default HostValue stands for no result.
HostValue Nothing(const std::string& line) {
  Journal(line);
  return {};
}

// Types must be equal, with no widening: an Int argument does not fit a Long parameter. The size
// test comes first because the loop indexes params by the argument count.
bool Fits(const std::vector<HostType>& params, const HostArgs& args) {
  if (params.size() != args.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (engine::HostTypeOf(args[i]) != params[i]) return false;
  }
  return true;
}

// The app list the game sends, each marked not installed: nothing of a phone is on this machine.
HostValue NoAppsInstalled(const std::string& json) {
  std::string error;
  auto apps = engine::ParseJson(json, &error);
  // Text that parses but is not a list, such as {}, is refused too; the parser then has nothing to
  // report and the message may end without a reason.
  if (!apps || !apps->is_array()) throw engine::HostError("getInstalledAppsWithPackageNames: not a JSON list: " + error);
  // Objects keep their other fields and any earlier "installed" is overwritten; entries that are
  // not objects pass through. [{"id": "a"}, "b"] gains the mark on the first entry only.
  for (auto& app : *apps) {
    if (app.is_object()) app["installed"] = false;
  }
  return engine::DumpJson(*apps);
}

std::string Shown(bool shown) { return shown ? "shown" : "hidden"; }

}  // namespace

// The movie length stays 0 here, so the intro movie ends at once unless the caller sets
// introMovieSeconds afterwards.
DesktopHostOptions DesktopHostOptions::ForProgram(std::string dataDir) {
  DesktopHostOptions o;
  o.dataDir = std::move(dataDir);
  o.appVersionName = ZANTHE_VERSION;
  o.appVersionCode = ZANTHE_VERSION_CODE;
  o.appDisplayName = "Zanthe";
  return o;
}

DesktopHost::DesktopHost(DesktopHostOptions options) : options_(std::move(options)) {
  // Ids are unique across the host's objects: the activity is 1, then bridge 2, analytics 3 and
  // adjust 4. DoCall compares a target with the stored object, so ids must not change once handed
  // out.
  activity_ = HostObject{1, kActivityClass};
  std::uint64_t id = 2;
  for (const char* cls : {kBridge, kAnalytics, kAdjust}) singletons_[cls] = HostObject{id++, cls};
  AddBridge();
  AddDeviceInfo();
  AddAnalytics();
}

// With 3 s left and frames of 1 s, the first two calls leave 2 and 1 and hold their frames; the
// third reaches 0, posts the ending and returns false, so that frame runs.
bool DesktopHost::HoldFrame(float deltaTime) {
  if (movieLeft_ <= 0.0f) return false;
  movieLeft_ -= deltaTime;
  if (movieLeft_ > 0.0f) return true;
  // Time past the end is dropped, and the zero makes later calls leave at the first test, so the
  // ending is posted once per movie.
  movieLeft_ = 0.0f;
  Journal("intro movie '" + movie_ + "' ended; the game resumes");
  // The end call-back is posted before the resume. It uses the stored name because the arguments
  // of the call that started the movie are long gone.
  engine::HostCallbacks::Post(kRootObject, "InvokeOnVideoDidDisappear", movie_);
  if (engine::Runtime::Exists()) engine::Runtime::Current().PostApplicationPause(false);
  return false;
}

std::string DesktopHost::analyticsPath() const {
  // An empty folder gives an empty path, which TrackEvent takes as "journal only", rather than
  // "/analytics.jsonl" at the root of the disk.
  return options_.dataDir.empty() ? std::string() : options_.dataDir + "/" + kAnalyticsFile;
}

void DesktopHost::Add(const std::string& className, const std::string& method, bool isStatic, HostType returns,
                      std::vector<HostType> params, Handler run) {
  // A multimap keeps entries with the same key in the order they were added, and a repeated
  // signature is not refused: Dispatch would run the first one.
  methods_.emplace(Key{className, method}, Method{isStatic, returns, std::move(params), std::move(run)});
}

// The bridge object's calls: what the player would see, then what the Android host reports back.
void DesktopHost::AddBridge() {
  const std::string b = kBridge;
  Add(b, "ToggleGuiEnabled", false, kVoid, {kBool}, [](const HostArgs& a) {
    return Nothing(Flag(a, 0) ? "GUI enabled" : "GUI disabled");
  });
  Add(b, "ShowFlightCloseButton", false, kVoid, {}, [](const HostArgs&) { return Nothing("close button shown"); });
  Add(b, "PlayIntroMovie", false, kVoid, {kString}, [this](const HostArgs& a) {
    // Posted ahead of the length test, so both the skipped and the timed movie announce themselves
    // before they end.
    engine::HostCallbacks::Post(kRootObject, "InvokeOnVideoWillAppear");
    if (options_.introMovieSeconds <= 0.0f) {
      Journal("intro movie '" + Text(a, 0) + "' skipped");
      engine::HostCallbacks::Post(kRootObject, "InvokeOnVideoDidDisappear", Text(a, 0));
      return HostValue{};
    }
    char line[160];
    // A long movie name is cut to fit the buffer in the journal only; movie_ below keeps it whole
    // for the end call-back.
    std::snprintf(line, sizeof line, "intro movie '%s' playing for %.1f s; the game pauses", Text(a, 0).c_str(),
                  static_cast<double>(options_.introMovieSeconds));
    Journal(line);
    movie_ = Text(a, 0);
    // A length above zero is what makes HoldFrame hold frames. The pause posted next is paired
    // with the resume there.
    movieLeft_ = options_.introMovieSeconds;
    if (engine::Runtime::Exists()) engine::Runtime::Current().PostApplicationPause(true);
    return HostValue{};
  });
  // Argument 0 is the address, 1 and 2 name the methods to call on the root object, in that order.
  // The three flags change nothing here.
  Add(b, "OpenWebView", false, kVoid, {kString, kString, kString, kBool, kBool, kBool}, [](const HostArgs& a) {
    Journal("web view '" + Text(a, 0) + "' opened and closed");
    engine::HostCallbacks::Post(kRootObject, Text(a, 1), Text(a, 0));
    engine::HostCallbacks::Post(kRootObject, Text(a, 2), Text(a, 0));
    return HostValue{};
  });
  Add(b, "ShowSettings", false, kVoid, {kString, kString, kString, kString}, [](const HostArgs& a) {
    return Nothing("settings screen shown (version " + Text(a, 1) + ", cross-promotion mode '" + Text(a, 2) +
                   "', parents path '" + Text(a, 3) + "'): " + Text(a, 0));
  });
  Add(b, "ToggleSettings", false, kVoid, {kBool}, [](const HostArgs& a) { return Nothing("settings tile " + Shown(Flag(a, 0))); });
  Add(b, "ToggleGrownups", false, kVoid, {kBool}, [](const HostArgs& a) { return Nothing("for-parents tile " + Shown(Flag(a, 0))); });
  Add(b, "TogglePromo", false, kVoid, {kBool, kString}, [](const HostArgs& a) {
    return Nothing(Flag(a, 0) ? "promotion tile shown with '" + Text(a, 1) + "'" : "promotion tile hidden");
  });
  const std::vector<HostType> movie{kString, kFloat, kFloat, kFloat, kFloat, kFloat, kInt, kBool};
  std::vector<HostType> movieWithProperties = movie;
  // The second overload is the first one's eight parameters plus four flags, twelve in all, so the
  // argument count alone tells them apart. Both share one handler, which reads only the name at
  // index 0.
  movieWithProperties.insert(movieWithProperties.end(), {kBool, kBool, kBool, kBool});
  auto playMovie = [](const HostArgs& a) { return Nothing("movie '" + Text(a, 0) + "' played"); };
  Add(b, "PlayMovieAsView", false, kVoid, movie, playMovie);
  Add(b, "PlayMovieAsView", false, kVoid, movieWithProperties, playMovie);
  // An empty JSON object, so that a caller can parse the answer and find no keys. Spelling out
  // std::string picks the text alternative of the value directly instead of leaving it to a
  // conversion from a char pointer.
  Add(b, "GetRemoteConfigs", false, kString, {kObject}, [](const HostArgs&) { return HostValue(std::string("{}")); });
  for (const char* query : {"GetFirebaseInstallationID", "QaToolGetFirebaseProjectName", "GetFirebaseInstallationToken"}) {
    Add(b, query, false, kString, {kObject}, [](const HostArgs&) { return HostValue(std::string()); });
  }
  Add(b, "qaToolFetchAndActivateRemoteConfig", false, kVoid, {kObject}, [](const HostArgs&) { return HostValue{}; });
}

void DesktopHost::AddDeviceInfo() {
  const std::string d = kDeviceInfo;
  // Turns a function without arguments into a handler. The function is copied into the handler,
  // which outlives this call, and runs again at each query, so options and locale are read when
  // asked.
  auto text = [](std::function<std::string()> f) { return [f](const HostArgs&) { return HostValue(f()); }; };
  Add(d, "totalMemory", true, kLong, {kObject}, [](const HostArgs&) { return HostValue(machine::TotalMemoryBytes()); });
  Add(d, "getAppVersionName", true, kString, {kObject}, text([this] { return options_.appVersionName; }));
  Add(d, "getAppVersionCode", true, kInt, {kObject}, [this](const HostArgs&) { return HostValue(options_.appVersionCode); });
  Add(d, "getLanguage", true, kString, {}, text([] { return machine::CurrentLocale().language; }));
  Add(d, "getCountry", true, kString, {}, text([] { return machine::CurrentLocale().country; }));
  // The braces give the value the exact 32-bit type declared as kInt and make the compiler reject
  // a narrowing conversion.
  Add(d, "getOSVersion", true, kInt, {}, [](const HostArgs&) { return HostValue(std::int32_t{machine::KernelMajorVersion()}); });
  Add(d, "getTimeZone", true, kString, {}, text(machine::TimeZone));
  Add(d, "getAndroidId", true, kString, {}, text([] { return machine::AppScopedId(engine::Application::identifier()); }));
  Add(d, "getArchitecture", true, kString, {}, text(machine::Architecture));
  Add(d, "getBoard", true, kString, {}, text(machine::Board));
  Add(d, "hasCamera", true, kBool, {kObject}, [](const HostArgs&) { return HostValue(machine::HasCamera()); });
  Add(d, "getInstalledAppsWithPackageNames", true, kString, {kObject, kString},
      [](const HostArgs& a) { return NoAppsInstalled(Text(a, 1)); });
  // Queries the game defines but does not call.
  Add(d, "getAppStoreName", true, kString, {kObject}, text([] { return std::string(); }));
  Add(d, "getAppDisplayName", true, kString, {kObject}, text([this] { return options_.appDisplayName; }));
  Add(d, "getManufacturer", true, kString, {}, text(machine::Manufacturer));
  Add(d, "getBrand", true, kString, {}, text(machine::Manufacturer));
  Add(d, "availableMemory", true, kLong, {kObject}, [](const HostArgs&) { return HostValue(machine::AvailableMemoryBytes()); });
  Add(d, "isLowMemory", true, kBool, {kObject}, [](const HostArgs&) {
    // Low means less than a tenth of the total is available: with 16,000,000,000 bytes in all,
    // anything under 1,600,000,000. Both figures are read anew at each call.
    return HostValue(machine::AvailableMemoryBytes() < machine::TotalMemoryBytes() / 10);
  });
  // A camera on this machine is reported as the front one, never as the rear one.
  Add(d, "hasFrontCamera", true, kBool, {kObject}, [](const HostArgs&) { return HostValue(machine::HasCamera()); });
  Add(d, "hasRearCamera", true, kBool, {kObject}, [](const HostArgs&) { return HostValue(false); });
}

void DesktopHost::AddAnalytics() {
  // The null pointer marks an event without properties, which leaves the "properties" key out
  // altogether; an empty object given by the caller is kept.
  Add(kAnalytics, "trackEvent", false, kVoid, {kString}, [this](const HostArgs& a) { return TrackEvent(Text(a, 0), nullptr); });
  Add(kAnalytics, "trackEventWithProperties", false, kVoid, {kString, kString},
      [this](const HostArgs& a) { return TrackEvent(Text(a, 0), &Text(a, 1)); });
  Add(kAdjust, "trackAdjustEvent", false, kVoid, {kString}, [](const HostArgs& a) {
    return Nothing("attribution event '" + Text(a, 0) + "'");
  });
  Add(kAdjust, "trackAdjustPurchaseEvent", false, kVoid, {kString, kDouble, kString}, [](const HostArgs& a) {
    return Nothing("attribution purchase '" + Text(a, 0) + "' " + engine::HostValueText(a[1]) + " " + Text(a, 2));
  });
  // The three logging calls share debugLogging_, which starts false: two set it and the third
  // reads it back.
  Add(kLogging, "enableDebugging", true, kVoid, {}, [this](const HostArgs&) {
    debugLogging_ = true;
    return Nothing("debug logging on");
  });
  Add(kLogging, "disableDebugging", true, kVoid, {}, [this](const HostArgs&) {
    debugLogging_ = false;
    return Nothing("debug logging off");
  });
  Add(kLogging, "isDebuggingEnabled", true, kBool, {}, [this](const HostArgs&) { return HostValue(debugLogging_); });
}

// One line per event: {"event": name} or {"event": name, "properties": {...}} in the given order.
HostValue DesktopHost::TrackEvent(const std::string& name, const std::string* propertiesJson) {
  engine::Json line = engine::Json::object();
  line["event"] = name;
  if (propertiesJson != nullptr) {
    std::string error;
    auto properties = engine::ParseJson(*propertiesJson, &error);
    // Checked before anything is journaled or written, so a refused event leaves no line behind.
    // The parser's error is empty when the text is valid JSON of another kind, such as [1]; the
    // message then quotes the text itself.
    if (!properties || !properties->is_object()) {
      throw engine::HostError("trackEventWithProperties: the properties are not a JSON object: " +
                              (error.empty() ? *propertiesJson : error));
    }
    line["properties"] = std::move(*properties);
  }
  const std::string text = engine::DumpJson(line);
  Journal("analytics " + text);
  const std::string path = analyticsPath();
  if (path.empty()) return {};
  // Opened in append mode and closed for each event, so earlier lines stay and each event is
  // handed over before the call returns.
  std::FILE* file = std::fopen(path.c_str(), "a");
  const bool written = file != nullptr && std::fputs((text + "\n").c_str(), file) >= 0;
  // Output is buffered, so a full disk may show only at fclose. Failures to write are logged and
  // not thrown: the game's call still succeeds.
  if (file != nullptr && std::fclose(file) != 0) engine::Debug::LogError("host: cannot write " + path);
  if (!written) engine::Debug::LogError("host: cannot append to " + path);
  return {};
}

HostValue DesktopHost::Dispatch(const std::string& className, std::string_view method, bool isStatic, HostType returns,
                                const HostArgs& args) {
  const auto [first, last] = methods_.equal_range(Key{className, std::string(method)});
  const std::string name = className + "." + std::string(method);
  if (first == last) {
    // The empty method name sorts before every other, so the probe lands on the class's first
    // method if it has one. Otherwise it lands on a later class or the end, hence the comparison
    // of names.
    const auto probe = methods_.lower_bound(Key{className, ""});
    const bool knownClass = probe != methods_.end() && probe->first.first == className;
    throw engine::HostError(knownClass ? "no method " + name + engine::HostSignature(args) : "no class " + className);
  }
  for (auto it = first; it != last; ++it) {
    const Method& m = it->second;
    // The result type takes part in the match, unlike in C++ overloading: asking for an Int from a
    // method declared Long fails.
    if (m.isStatic == isStatic && m.returns == returns && Fits(m.params, args)) return m.run(args);
  }
  // The name exists but no overload fits. The message sets the call against the first one
  // registered, even when there are several.
  const Method& any = first->second;
  throw engine::HostError("no method " + std::string(isStatic ? "static " : "") + engine::HostTypeName(returns) + " " + name +
                          engine::HostSignature(args) + "; the host has " + (any.isStatic ? "static " : "") +
                          engine::HostTypeName(any.returns) + " " + name + engine::HostSignature(any.params));
}

HostValue DesktopHost::DoGetStaticField(std::string_view className, std::string_view field, HostType type) {
  auto it = singletons_.find(std::string(className));
  // Only the classes in singletons_ have the field, and it must be asked for as an object.
  if (it == singletons_.end() || field != "INSTANCE" || type != kObject) {
    throw engine::HostError("no static field " + std::string(className) + "." + std::string(field));
  }
  return it->second;
}

HostValue DesktopHost::DoCallStatic(std::string_view className, std::string_view method, HostType returns,
                                    const HostArgs& args) {
  return Dispatch(std::string(className), method, true, returns, args);
}

HostValue DesktopHost::DoCall(const HostObject& target, std::string_view method, HostType returns, const HostArgs& args) {
  auto it = singletons_.find(target.className);
  // The class name alone is not enough: the target must equal the object handed out for it. The
  // activity is not among the singletons, so calls on it end here.
  if (it == singletons_.end() || it->second != target) {
    throw engine::HostError("the host did not hand out the object " + engine::HostValueText(target));
  }
  return Dispatch(target.className, method, false, returns, args);
}

HostObject DesktopHost::DoCurrentActivity() { return activity_; }

}  // namespace app
