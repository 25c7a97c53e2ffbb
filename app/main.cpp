// zanthe: runs the game headless and prints a journal of what happened.
#include <cstdio>
#include <string>
#include <vector>

#include "app/host/demo_scene.h"
#include "app/host/journal.h"
#include "app/host/options.h"
#include "engine/base/log.h"
#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/system_info.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "zanthe: %s\n", message.c_str());
  return 2;
}

// The save file lives under <data-dir>/data; stored settings beside it, never inside, so that
// wiping the game's data leaves them alone.
bool PrepareDataDir(const std::string& dataDir, std::string* error) {
  const std::string persistent = dataDir + "/data";
  if (!engine::Files::CreateDirectories(persistent)) {
    *error = "cannot create the data folder '" + persistent + "'";
    return false;
  }
  engine::Application::SetPersistentDataPath(persistent);
  engine::PlayerPrefs::SetStoragePath(dataDir + "/settings.json");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) return Fail(error);
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (!PrepareDataDir(options->dataDir, &error)) return Fail(error);
  if (!options->deviceProfile.empty() && !engine::SystemInfo::LoadProfile(options->deviceProfile)) {
    return Fail("cannot use the device profile '" + options->deviceProfile + "'");
  }
  if (!options->touchScript.empty()) {
    auto script = engine::TouchScript::Load(options->touchScript, &error);
    if (!script) return Fail(error);
    engine::Input::PlayScript(std::move(*script));
  }
  engine::Random::InitState(options->seed);
  engine::Debug::SetEcho(false, false);

  app::Journal journal(options->quiet ? nullptr : stdout);
  engine::Runtime runtime;
  runtime.applicationPaused.Add([](bool paused) {
    if (paused) engine::PlayerPrefs::Save();
  });
  runtime.applicationQuitting.Add([] { engine::PlayerPrefs::Save(); });
  app::BuildDemoScene();

  engine::DriverOptions drive;
  drive.frameTime = options->frameTime;
  drive.realTime = options->realTime;
  drive.maxFrames = options->frames;
  drive.maxSeconds = options->seconds;
  engine::HeadlessDriver driver(runtime, drive);
  const auto frames = driver.Run();
  runtime.Shutdown();
  engine::Debug::Log("ran " + std::to_string(frames) + " frames");
  return 0;
}
