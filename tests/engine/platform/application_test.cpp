/*
 * Checks how the static Application and QualitySettings state starts out, what its setters accept
 * and how they adjust or refuse odd values. The state lives for the whole process, so whatever one
 * test sets would reach the next. The Application tests rely on the fixture to reset it after each
 * of them, while the quality test calls its own reset as its last step before checking a default.
 */
#include "engine/platform/application.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/quality_settings.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  // TearDown also runs when an ASSERT has left the test early, so a half-finished test does not
  // leak its settings.
  void TearDown() override { Application::ResetToDefaults(); }
};

TEST_F(ApplicationTest, DefaultsDescribeAPlayingDesktopBuild) {
  // Reset here too, so the defaults are checked even if something earlier in the process changed
  // them.
  Application::ResetToDefaults();
  EXPECT_TRUE(Application::isPlaying());
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::isMobilePlatform());
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_FALSE(Application::IsQuitRequested());
  const std::string persistent = Application::persistentDataPath();
  EXPECT_FALSE(persistent.empty());
  // The default folder carries the application's identifier, so it differs between applications
  // with different identifiers.
  EXPECT_NE(persistent.find(Application::identifier()), std::string::npos);
  EXPECT_EQ(Application::streamingAssetsPath(), Application::dataPath() + "/StreamingAssets");
}

TEST_F(ApplicationTest, SettersForTheHostAndTests) {
  Application::SetIsPlaying(false);
  EXPECT_FALSE(Application::isPlaying());
  Application::SetPlatform(RuntimePlatform::Android);
  EXPECT_TRUE(Application::isMobilePlatform());
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(Application::targetFrameRate(), 30);
  // Zero is stored as -1, the same value as the default.
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Application::SetDataPath("/opt/zanthe/Data");
  // Until it is set itself, the streaming path follows the data path; the explicit value below
  // then replaces the derived one.
  EXPECT_EQ(Application::streamingAssetsPath(), "/opt/zanthe/Data/StreamingAssets");
  Application::SetStreamingAssetsPath("/sa");
  EXPECT_EQ(Application::streamingAssetsPath(), "/sa");
  ASSERT_TRUE(Application::SetPersistentDataPath("/tmp/zanthe-test-data"));
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/zanthe-test-data");
}

// A progress wipe deletes the persistent folder, so it must never be the root or the working
// folder.
TEST_F(ApplicationTest, RefusesDangerousFolderNames) {
  test_support::LogRecorder log;
  ASSERT_TRUE(Application::SetPersistentDataPath("/tmp/keep"));
  // Some entries are harmless-looking spellings: "//" is the root and "a/.." resolves to the
  // working folder, so matching just "/" and "." would let them through.
  for (const char* p : {"", "/", "//", ".", "a/.."}) {
    EXPECT_FALSE(Application::SetPersistentDataPath(p)) << p;
  }
  // A refused path leaves the last accepted one in force.
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/keep");
  const std::string id = Application::identifier();
  for (const char* bad : {"", ".", "..", "a/b"}) Application::SetIdentifier(bad);
  EXPECT_EQ(Application::identifier(), id);
  // Five refused paths and four refused identifiers, each logging exactly one error.
  EXPECT_EQ(log.errors().size(), 9u);
}

TEST_F(ApplicationTest, QuitIsARequestFromAnyThread) {
  // Joining first guarantees that the other thread's request is visible to the check. The request
  // then stands until it is cleared.
  std::thread([] { Application::Quit(); }).join();
  EXPECT_TRUE(Application::IsQuitRequested());
  Application::ClearQuitRequest();
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(ApplicationTest, EnumNames) {
  EXPECT_STREQ(RuntimePlatformName(RuntimePlatform::Android), "Android");
  EXPECT_STREQ(NetworkReachabilityName(NetworkReachability::ReachableViaCarrierDataNetwork),
               "ReachableViaCarrierDataNetwork");
}

TEST(QualitySettingsTest, ValuesSnapToWhatARendererAccepts) {
  // Values round down to 0, 2, 4 or 8: 3 gives 2, 7 gives 4, 64 is capped at 8, and anything below
  // 2 means off.
  const std::pair<int, int> antiAliasing[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 2}, {3, 2},
                                              {4, 4},  {7, 4}, {8, 8}, {64, 8}};
  for (const auto& [in, out] : antiAliasing) {
    QualitySettings::SetAntiAliasing(in);
    EXPECT_EQ(QualitySettings::antiAliasing(), out) << in;
  }
  QualitySettings::SetVSyncCount(-1);
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
  // The count is clamped to 0 through 4, hence -1 became 0 and 9 becomes 4.
  QualitySettings::SetVSyncCount(9);
  EXPECT_EQ(QualitySettings::vSyncCount(), 4);
  QualitySettings::SetQualityLevel(-2);
  EXPECT_EQ(QualitySettings::qualityLevel(), 0);
  QualitySettings::SetQualityLevel(3);
  EXPECT_EQ(QualitySettings::qualityLevel(), 3);
  QualitySettings::ResetToDefaults();
  EXPECT_EQ(QualitySettings::vSyncCount(), 1);
}

}  // namespace
}  // namespace engine
