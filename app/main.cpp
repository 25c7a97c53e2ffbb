// zanthe: runs the game (in a window when there is a display) and prints a journal of what happened.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/host/animation_demo.h"
#include "app/host/audio_demo.h"
#include "app/host/demo_probe.h"
#include "app/host/demo_scene.h"
#include "app/host/creature_demo.h"
#include "app/host/effects_demo.h"
#include "app/host/desktop_host.h"
#include "app/host/developer_option.h"
#include "app/host/game_process.h"
#include "app/host/frame_host.h"
#include "app/host/journal.h"
#include "app/host/options.h"
#include "app/host/physics_demo.h"
#include "app/host/program_paths.h"
#include "app/host/promotion_option.h"
#include "app/host/run_end.h"
#include "app/host/scene_host.h"
#include "app/host/screenshots.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/math/random.h"
#include "engine/platform/files.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/system_info.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/project_settings.h"

namespace {

// Status 2 marks a run that could not start or finish properly, apart from the 1 that
// DescribeRunEnd gives for a failed last save.
int Fail(const std::string& message) {
  std::fprintf(stderr, "zanthe: %s\n", message.c_str());
  return 2;
}

// Sound goes to the WAV file when one is named, to the device in real-time runs, and nowhere
// (headless, same timing) otherwise. Joins the audio phase of the current Runtime.
bool SetUpAudio(const app::Options& options, std::string* error) {
  engine::AudioSystem& audio = engine::AudioSystem::Instance();
  // A named file wins even in a real-time run. When it cannot be created, the function returns
  // before the output is changed.
  if (!options.audioOut.empty()) {
    auto file = engine::WavFileAudioOutput::Create(options.audioOut, engine::AudioOutput::kDefaultSampleRate, error);
    if (!file) return false;
    audio.SetOutput(std::move(file));
  } else if (options.realTime) {
    audio.SetOutput(engine::AudioOutput::OpenDeviceOrHeadless());
  }
  return true;
}

// The build list's level names, for --help; empty when the assets cannot be read.
std::vector<std::string> LevelNames(const std::string& assetsDir) {
  std::vector<std::string> names;
  // The error pointer is null because the help text is printed even without level names.
  if (auto settings = engine::ProjectSettings::Load(assetsDir + "/project_settings.json", nullptr)) {
    for (const engine::BuildScene& scene : settings->buildScenes) names.push_back(scene.name);
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::vector<std::string> args(argv + 1, argv + argc);
  const auto shots = app::TakeScreenshotOptions(args, &error);
  if (!shots) return Fail(error);
  auto options = app::ParseOptions(args, &error);
  if (!options) return Fail(error);
  const std::string assetsDir = options->assetsDir.empty() ? app::InstalledAssetsDir() : options->assetsDir;
  // Help and version are answered before the assets folder is checked, so both work on a machine
  // that has none.
  if (options->help) {
    std::fputs(app::UsageText({LevelNames(assetsDir), options->dataDir, assetsDir}).c_str(), stdout);
    std::fputs(app::ScreenshotUsageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(app::VersionText().c_str(), stdout);
    return 0;
  }
  // An unknown name has to be stopped here: the chain of demos further down ends in a branch that
  // boots the game, so a mistyped demo would start it instead.
  if (!options->demo.empty() && options->demo != "engine" && options->demo != "animation" && options->demo != "audio" &&
      options->demo != "physics" && options->demo != "effects" && options->demo != "creature") {
    return Fail("unknown demo '" + options->demo + "' (see --help)");
  }
  if (!engine::Files::DirectoryExists(assetsDir)) {
    return Fail("no assets folder at '" + assetsDir + "' (give one with --assets-dir)");
  }
  // The demos and the shader table read from this root. Loading a scene file may later move it to
  // the folder that holds the file.
  engine::AssetDatabase::SetRoot(assetsDir);
  // Fixed-time runs do every background job inline (clip decodes, scene and resource loads), so
  // one command always gives the same journal and renders the same sound.
  app::GameProcess process({.inlineJobs = !options->realTime});
  if (!process.UseDataFolder(options->dataDir, &error)) return Fail(error);
  app::DesktopHostOptions hostOptions = app::DesktopHostOptions::ForProgram(options->dataDir);
  hostOptions.introMovieSeconds = options->skipIntro ? 0.0f : app::DesktopHost::kIntroMovieSeconds;
  app::DesktopHost host(hostOptions);
  // Declared after `host`, so it is destroyed first and never refers to a host that is gone.
  engine::ScopedHost installedHost(host);
  if (!options->deviceProfile.empty() && !engine::SystemInfo::LoadProfile(options->deviceProfile, &error)) {
    return Fail(error);
  }
  const auto frameHost = app::FrameHost::Open(*options, &error);
  if (!frameHost) return Fail(error);
  // The main road in a window plays on with the mouse until the window closes.
  if (options->mainRoad && options->window && !options->lengthGiven) options->frames = options->seconds = -1;
  // Replaces any touch script given on the command line; the block below then loads it like any
  // other.
  if (options->mainRoad) options->touchScript = assetsDir + "/" + app::kMainRoadScript;
  if (!options->touchScript.empty()) {
    auto script = engine::TouchScript::Load(options->touchScript, &error);
    if (!script) return Fail(error);
    engine::Input::PlayScript(std::move(*script));
  }
  // Seeded before the Runtime and the scene exist, so random draws made while objects are being
  // built also follow the seed.
  engine::Random::InitState(options->seed);
  engine::Debug::SetEcho(false, false);

  // Declared before the Runtime, so it is destroyed after it and is still there while the Runtime
  // is torn down.
  app::Journal journal(options->quiet ? nullptr : stdout);
  engine::Runtime runtime;
  if (options->clock) engine::WallClock::SetTimeOfDay(options->clock->hour, options->clock->minute);
  if (!SetUpAudio(*options, &error)) return Fail(error);
  // A paused app may be ended without ever reaching its quit step, so preferences are saved at the
  // pause too; resuming saves nothing.
  runtime.applicationPaused.Add([](bool paused) {
    if (paused) engine::PlayerPrefs::Save();
  });
  runtime.applicationQuitting.Add([] { engine::PlayerPrefs::Save(); });
  // Stays empty for the demos, which have no scene host. Being declared after `runtime`, it is
  // destroyed before the Runtime it refers to.
  std::optional<app::SceneHost> sceneHost;
  if (!options->scene.empty()) {
    sceneHost.emplace(runtime);
    // The first folder is the raw option, empty when not given, which lets the host search upwards
    // from the scene file. The resolved assetsDir is just the fallback of that search.
    error = sceneHost->LoadSceneFile(options->scene, options->assetsDir, assetsDir);
    if (!error.empty()) return Fail(error);
    // Watching is possible here because the scene's objects already exist; the build list's scene
    // is loaded only once frames run.
    if (!options->watch.empty() && !app::WatchObjects(runtime, options->watch, &error)) return Fail(error);
  } else if (options->demo == "animation") {
    app::BuildAnimationDemo();
  } else if (options->demo == "audio") {
    if (!app::BuildAudioDemo(engine::AssetDatabase::root(), &error)) return Fail(error);
  } else if (options->demo == "engine") {
    app::BuildDemoScene();
  } else if (options->demo == "physics") {
    app::BuildPhysicsDemo();
  } else if (options->demo == "effects") {
    app::BuildEffectsDemo();
  } else if (options->demo == "creature") {
    app::BuildCreatureDemo();
  } else {
    sceneHost.emplace(runtime);
    error = sceneHost->BootBuildList(assetsDir, options->level);
    if (!error.empty()) return Fail(error);
  }

  app::StartDeveloperTools(*options);
  // The result is ignored, since false only means that no address was given.
  app::StartPromotion(*options);

  engine::DriverOptions drive;
  drive.frameTime = options->frameTime;
  drive.realTime = options->realTime;
  drive.maxFrames = options->frames;
  drive.maxSeconds = options->seconds;
  // Made after the scene is loaded, because the shader table comes from the asset root, which that
  // load may have changed. Demos pass a null render system and get one made for them.
  app::Screenshots pictures(*shots, runtime, sceneHost ? sceneHost->renderSystem() : nullptr,
                              frameHost->window());
  std::string pictureError;
  // Installed this late on purpose of timing: during loading no frame loop would act on a noted
  // signal, so until here the default action still ends the process.
  app::CatchQuitSignals();
  const auto frames = frameHost->Run(
      runtime, drive,
      [&](std::int64_t frame) {
        app::ActOnQuitSignal();
        // A failed write ends the run through the Runtime, and the reason waits in pictureError
        // until the loop has returned.
        if (!pictures.AfterFrame(frame, &pictureError)) runtime.Shutdown();
      },
      [&host](float dt) { return host.HoldFrame(dt); });
  // The first test skips Finish after an earlier failure, so the original reason is not
  // overwritten. Finish comes before the shutdown, while the last frame can still be read.
  if (!pictureError.empty() || !pictures.Finish(&pictureError)) return Fail(pictureError);
  // Shut down before the tally is read below, so that saves made on the way out are counted in the
  // last line and in the exit status.
  runtime.Shutdown();
  if (!frameHost->Finish(&error)) return Fail(error);
  const app::RunEnd end = app::DescribeRunEnd(frames, app::QuitSignal(), zanthe::ApplicationDataManager::saveTally());
  engine::Debug::Log(end.line);
  return end.status;
}
