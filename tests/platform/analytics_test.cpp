// Which events reach the host: analytics on in the platform data and a mode set, or nothing.
#include "platform/analytics.h"

#include "engine/platform/application.h"
#include "engine/platform/json.h"

#include <gtest/gtest.h>

#include "platform/controller.h"
#include "platform/facade.h"
#include "platform/tracking.h"
#include "tests/platform/platform_fixture.h"

using namespace zanthe;
using platform_tests::HostEvent;
using Mode = PlatformData::Mode;

namespace {

class AnalyticsTest : public platform_tests::PlatformFixture {};

// Covers all six pairs of mode and tracking flag. Only a known mode together with tracking lets
// the two events through, and they must arrive in the order in which they were sent.
TEST_F(AnalyticsTest, EventsReachTheHostOnlyWithAModeAndTrackingOn) {
  struct Case {
    Mode mode;
    bool tracking;
    bool sent;
  };
  const Case cases[] = {{Mode::Debug, true, true},    {Mode::Release, true, true},  {Mode::Unknown, true, false},
                        {Mode::Debug, false, false},  {Mode::Release, false, false}, {Mode::Unknown, false, false}};
  for (const Case& c : cases) {
    // The recorded calls pile up across the loop, so they are cleared to let each case see its own
    // events only.
    host().ClearCalls();
    PlatformData data = TrackingOn(c.mode);
    data.IsTrackingEnabled = c.tracking;
    PlatformAPI::Instance().SetData(data);
    Controller::Instance()->SendEventAppStarted();
    Tracking::OnEnterRoom("Lobby");
    const auto expected = c.sent ? std::vector<HostEvent>{{"App Started", ""},
                                                          {"User Enters Room", R"({"Location Name":"Lobby"})"}}
                                 : std::vector<HostEvent>{};
    EXPECT_EQ(Events(), expected) << "mode " << ModeName(c.mode) << ", tracking " << c.tracking;
  }
}

// A property set that is present but has no entries must reach the host as an empty string, not as
// "{}".
TEST_F(AnalyticsTest, AnEmptyPropertySetGoesOutAsTheNameAlone) {
  PlatformAPI::Instance().SetData(TrackingOn());
  const engine::Json empty = engine::Json::object();
  Facade::TrackEvent("Lock Screen - Impression", &empty, false);
  EXPECT_EQ(Events(), (std::vector<HostEvent>{{"Lock Screen - Impression", ""}}));
}

// The same name is sent both ways, so the flag alone decides whether the prefix appears.
TEST_F(AnalyticsTest, TheInAppPrefixIsAddedOnlyWhenAsked) {
  PlatformAPI::Instance().SetData(TrackingOn());
  Facade::TrackEvent("Purchase", true);
  Facade::TrackEvent("Purchase", false);
  EXPECT_EQ(Events(), (std::vector<HostEvent>{{"[In App]-Purchase", ""}, {"Purchase", ""}}));
}

TEST_F(AnalyticsTest, WithoutTheLibraryRootNothingIsSent) {
  PlatformAPI::Instance().SetData(TrackingOn());
  engine::Application::SetIsPlaying(false);  // outside play the root is not made
  Tracking::OnEnterRoom("Lobby");
  // The play flag is static, so it is put back before the check; left off, it would keep the root
  // from being made in later tests.
  engine::Application::SetIsPlaying(true);
  EXPECT_TRUE(Events().empty());
}

}  // namespace
