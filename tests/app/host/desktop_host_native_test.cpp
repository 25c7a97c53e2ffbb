// The desktop host takes every call the native bridge makes, with the same names and types as
// the phone's host: none of them is refused.
#include <gtest/gtest.h>

#include "app/host/desktop_host.h"
#include "engine/loop/runtime.h"
#include "engine/platform/json.h"
#include "platform/controller.h"
#include "platform/native.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

// Installs a desktop host for the length of the test and runs the bridge's calls through the
// Native object that Controller hands out. A name or argument type the host does not know would
// surface here as an exception.
TEST(DesktopHostNative, TakesEveryCallOfTheNativeBridge) {
  testing_support::GameSandbox sandbox{"desktop-native"};
  engine::Runtime runtime;
  // Declared before the ScopedHost that refers to it. Locals are destroyed in reverse order, so
  // the scope ends while the host still exists.
  app::DesktopHost desktop(app::DesktopHostOptions::ForProgram(""));
  engine::ScopedHost installed(desktop);
  // The platform data is set before the Native object is fetched, so the calls below already run
  // with tracking on, the Debug analytics mode and a vendor.
  PlatformData d;
  d.IsTrackingEnabled = true;
  d.AnalyticsMode = PlatformData::Mode::Debug;
  d.Vendor = Vendor::Panasonic;
  PlatformAPI::Instance().SetData(d);
  Native& n = *Controller::NativeOrNull();
  const engine::Json properties = {{"Location Name", "Lobby"}};
  // The calls share one block, so the first that throws ends it and the ones after it are not
  // reached. After fixing one refusal, run the test again to see whether another follows.
  EXPECT_NO_THROW({
    n.SetGuiEnabled(false);
    n.ShowCloseButton();
    n.PlayIntroMovie("Zanthe_Intro_HD.mp4");
    n.OpenWebView("https://example.org/promo");
    n.OpenNativeWebView("https://example.org");
    n.OpenParentsWebView("https://example.org/for-parents/zanthe", false);
    n.ShowSettings("[]");
    n.ShowSettingsTile();
    n.HideSettingsTile();
    n.ShowParentsTile(true);
    n.HideParentsTile(true);
    n.HidePromoTile(true);
    n.TrackEvent("App Started", nullptr);
    n.TrackEvent("User Enters Room", &properties);
    n.AdjustEvent("token");
    n.AdjustPurchaseEvent("token", 1.99, "EUR");
    n.PlayMovie("a.mp4", engine::Color(), 0.0f, VideoAspectMode::AspectFit, false);
    n.PlayMovieWithProperties("a.mp4", engine::Color(), 0.0f, VideoAspectMode::AspectFit, false, true, true, true, true);
    n.TotalMemory();
    n.BundleVersion();
    n.BundleVersionCode();
    n.Locale();
    n.OperatingSystemVersion();
    n.TimeZone();
    n.VendorId();
    n.AndroidDeviceArchitecture();
    n.AndroidBoard();
    n.PlatformFeatures();
    n.AppStoreName();
    n.AnalyticsName();
    n.Manufacturer();
    n.Brand();
    n.AvailableMemory();
    n.LowMemory();
    n.HasFrontCamera();
    n.HasRearCamera();
    n.FetchAndActivateRemoteConfig();
    n.EnableDebugMode();
    EXPECT_TRUE(n.IsDebuggingEnabled());
    n.DisableDebugMode();
  });
  // These queries have to answer as well as not throw: on the desktop the remote configuration and
  // the Firebase values come back empty.
  EXPECT_TRUE(n.GetRemoteConfigs().empty());
  EXPECT_EQ(n.GetFirebaseInstallationIdToken(), "");
  EXPECT_EQ(n.GetFirebaseProjectName(), "");
  EXPECT_EQ(n.GetFirebaseInstallationAuthToken(), "");
}

}  // namespace
