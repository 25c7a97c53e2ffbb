// The engine's process-wide services have one owner: making one starts them afresh, ending it
// writes what is pending and puts every service back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_system.h"
#include "engine/loop/process_services.h"
#include "engine/loop/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/platform/worker_pool.h"
#include "tests/engine/platform/test_support.h"

using namespace engine;

namespace {

// A file that cannot be opened gives an empty string, so the checks on its content fail normally.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The size a finished WAV file states in its header (bytes 4 to 8: the file's size less 8).
std::uint32_t StatedRiffSize(const std::string& text) {
  // Too short to hold the size. The 0 makes the comparison fail, since 0 + 8 cannot equal a length
  // below 8.
  if (text.size() < 8) return 0;
  std::uint32_t n = 0;
  // The lowest byte comes first: 24 01 00 00 in hex gives 36 + 256 = 292. Without the cast to
  // unsigned char, a byte of 80 or more could be sign-extended and set all the higher bits.
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[4 + i])) << (8 * i);
  return n;
}

TEST(ProcessServices, EndingTheRunWritesWhatIsPendingAndPutsEveryServiceBack) {
  test_support::TempDir dir;
  {
    // The services end with this inner scope, so the checks after it see the files and settings
    // that their destruction leaves.
    ProcessServices services({.inlineJobs = true});
    EXPECT_TRUE(WorkerPool::Shared().isInline());
    PlayerPrefs::SetStoragePath(dir / "settings.json");
    PlayerPrefs::SetInt("volume", 3);  // not written yet
    std::string error;
    auto wav = WavFileAudioOutput::Create(dir / "out.wav", AudioOutput::kDefaultSampleRate, &error);
    ASSERT_NE(wav, nullptr) << error;
    // The audio system takes ownership, so the test has no handle left with which to finish the
    // file itself.
    AudioSystem::Instance().SetOutput(std::move(wav));
    Application::SetTargetFrameRate(30);
    Screen::SetResolution(640, 480, false);
    // No frame runs in this scope, so the key press is still queued when the services end.
    Input::QueueKey(KeyCode::Escape, true);
  }
  EXPECT_NE(ReadText(dir / "settings.json").find("\"volume\""), std::string::npos) << "pending settings written";
  const std::string wav = ReadText(dir / "out.wav");
  EXPECT_EQ(StatedRiffSize(wav) + 8, wav.size()) << "the sound file is finished";
  EXPECT_STREQ(AudioSystem::Instance().output().kind(), "headless");
  EXPECT_EQ(PlayerPrefs::storagePath(), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  EXPECT_FALSE(WorkerPool::Shared().isInline());
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_EQ(Screen::width(), Screen::kDesktopWidth);
  Runtime runtime;
  // A key press left in the queue could show up in this frame.
  runtime.Frame(0.02f);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
