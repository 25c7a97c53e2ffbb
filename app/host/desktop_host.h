#pragma once
// The host of the desktop program, standing in for the Android application around the game. It
// has the same classes and methods (names, parameter and result types) as that host:
//  - device and application queries are answered from this machine (machine_facts.h);
//  - the tiles, web views, movies and the settings screen exist only as journal lines ("host: "),
//    followed by the call-backs the Android host sends: a web view opens and closes at once (the
//    two call-backs named in the call, with its address); a movie plays and ends at once
//    (InvokeOnVideoWillAppear, then InvokeOnVideoDidDisappear with its name), except the intro
//    movie, which pauses the game and holds its frames for the movie's length (HoldFrame), then
//    ends and resumes it, as a phone does; with no length it ends at once;
//  - analytics events are appended as JSON lines to analytics.jsonl in the data folder.
// A call the Android host would not take (unknown class or method, other parameter or result
// types) throws HostError, as there.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/host_bridge.h"

namespace app {

struct DesktopHostOptions {
  std::string dataDir;  // analytics.jsonl goes here; empty: events are journaled only
  std::string appVersionName;
  std::int32_t appVersionCode = 0;
  std::string appDisplayName;
  float introMovieSeconds = 0.0f;  // how long the intro movie holds the game; 0: it ends at once

  // This program's own name and version.
  static DesktopHostOptions ForProgram(std::string dataDir);
};

class DesktopHost : public engine::HostBridge {
 public:
  static constexpr const char* kRootObject = "OmbrixVorlix";
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";
  static constexpr const char* kActivityClass = "android.app.Activity";

  explicit DesktopHost(DesktopHostOptions options);
  std::string analyticsPath() const;
  // Called before each frame with its elapsed time: true while the intro movie covers the game,
  // so that frame does not run; the frame after the movie runs with the movie's end call-back
  // and the resume.
  bool HoldFrame(float deltaTime);
  bool isShowingMovie() const { return movieLeft_ > 0.0f; }

  // The length of the intro movies on this machine.
  static constexpr float kIntroMovieSeconds = 3.0f;

 protected:
  engine::HostValue DoGetStaticField(std::string_view className, std::string_view field, engine::HostType type) override;
  engine::HostValue DoCallStatic(std::string_view className, std::string_view method, engine::HostType returns,
                                 const engine::HostArgs& args) override;
  engine::HostValue DoCall(const engine::HostObject& target, std::string_view method, engine::HostType returns,
                           const engine::HostArgs& args) override;
  engine::HostObject DoCurrentActivity() override;

 private:
  using Handler = std::function<engine::HostValue(const engine::HostArgs&)>;
  struct Method {
    bool isStatic = false;
    engine::HostType returns = engine::HostType::Void;
    std::vector<engine::HostType> params;
    Handler run;
  };
  using Key = std::pair<std::string, std::string>;  // class, method

  void Add(const std::string& className, const std::string& method, bool isStatic, engine::HostType returns,
           std::vector<engine::HostType> params, Handler run);
  void AddBridge();
  void AddDeviceInfo();
  void AddAnalytics();
  engine::HostValue Dispatch(const std::string& className, std::string_view method, bool isStatic,
                             engine::HostType returns, const engine::HostArgs& args);
  engine::HostValue TrackEvent(const std::string& name, const std::string* propertiesJson);

  DesktopHostOptions options_;
  std::multimap<Key, Method> methods_;        // overloads share a key
  std::map<std::string, engine::HostObject> singletons_;  // classes with a static "INSTANCE"
  engine::HostObject activity_;
  bool debugLogging_ = false;
  std::string movie_;       // the intro movie showing
  float movieLeft_ = 0.0f;  // seconds of it still to show
};

}  // namespace app
