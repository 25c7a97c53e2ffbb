// The library root's GUI states and its tile rules, through the facade and the recording host.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/json.h"
#include "engine/platform/screen.h"
#include "engine/platform/recording_host.h"
#include "platform/controller.h"
#include "platform/facade.h"
#include "platform/native.h"
#include "platform/service.h"
#include "tests/platform/platform_fixture.h"

namespace {

using namespace zanthe;
using ::testing::ElementsAre;

class ControllerTest : public platform_tests::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformData d = TrackingOn();
    d.ParentsEnabled = true;
    d.PromoEnabled = true;
    d.CrossPromoApiMode = PlatformData::Mode::Unknown;  // no service: loads fail after a frame
    PlatformAPI::Instance().SetData(d);
  }
  Controller& root() { return *Controller::Instance(); }
  int EventCount(const std::string& name) {
    int n = 0;
    for (const auto& e : Events()) n += e.name == name ? 1 : 0;
    return n;
  }
  std::vector<bool> Toggles(const char* method) {
    std::vector<bool> toggles;
    for (const auto& call : host().CallsTo(method)) toggles.push_back(std::get<bool>(call.args[0]));
    return toggles;
  }
};

TEST_F(ControllerTest, TheFirstFacadeCallBuildsTheRootWithItsChildrenInOrder) {
  EXPECT_FALSE(Facade::IsModalOpen());
  engine::GameObject* object = root().gameObject();
  ASSERT_EQ(object->name(), "OmbrixVorlix");
  std::vector<std::string> names;
  for (int i = 0; i < object->transform()->childCount(); ++i) names.push_back(object->transform()->GetChild(i)->gameObject()->name());
  EXPECT_THAT(names, ElementsAre("Analytics", "Lock", "Parents", "Promo", "Native", "Service", "Settings"));
}

TEST_F(ControllerTest, ShowGuiBeforeStartRunsTheStartFirst) {
  Facade::ShowGUI(true, false);
  EXPECT_EQ(root().State, ControllerState::Visible);
  EXPECT_EQ(EventCount("App Started"), 1);
  EXPECT_EQ(root().service()->State, ServiceState::Unknown);  // the load waits a frame for a mode
  runtime_.Frame(kStep);
  runtime_.Frame(kStep);
  EXPECT_EQ(root().service()->State, ServiceState::Error);
  EXPECT_EQ(Toggles("ToggleGrownups").back(), true);
  Facade::OnApplicationStart();  // once only
  EXPECT_EQ(EventCount("App Started"), 1);
}

TEST_F(ControllerTest, HideGuiBeforeStartMeansNoStartInThisProcess) {
  Facade::HideGUI(false);
  EXPECT_EQ(root().State, ControllerState::Hidden);
  Facade::OnApplicationStart();
  runtime_.Frame(kStep);
  EXPECT_EQ(root().State, ControllerState::Hidden);
  EXPECT_EQ(EventCount("App Started"), 0);
  EXPECT_EQ(root().service()->State, ServiceState::Unknown);
  EXPECT_EQ(Toggles("ToggleGrownups"), std::vector<bool>{false});
}

TEST_F(ControllerTest, PauseHidesTheTilesAndResumeBringsThemBackOnlyWhileShown) {
  Facade::ShowGUI(false, false);
  runtime_.Frame(kStep);
  host().ClearCalls();
  runtime_.PostApplicationPause(true);
  runtime_.Frame(kStep);
  EXPECT_EQ(Toggles("ToggleGrownups"), std::vector<bool>{false});
  runtime_.PostApplicationPause(false);
  runtime_.Frame(kStep);
  EXPECT_EQ(Toggles("ToggleGrownups"), (std::vector<bool>{false, true}));
  Facade::HideGUI(false);
  host().ClearCalls();
  runtime_.PostApplicationPause(true);
  runtime_.PostApplicationPause(false);
  runtime_.Frame(kStep);
  EXPECT_TRUE(Toggles("ToggleGrownups").empty());
}

TEST_F(ControllerTest, ResumeWithTheParentsWebViewOpenReloadsOnlyWhenItCloses) {
  Facade::ShowGUI(false, false);
  runtime_.Frame(kStep);
  engine::RecordingHost::SendCallback(Controller::kRootName, "InvokeOnParentsWebViewWillAppear", "");
  runtime_.Frame(kStep);
  EXPECT_TRUE(Facade::IsModalOpen());
  runtime_.PostApplicationPause(true);
  runtime_.PostApplicationPause(false);
  runtime_.Frame(kStep);
  EXPECT_TRUE(root().ShouldReloadParentsAfterWebViewClose);
  engine::RecordingHost::SendCallback(Controller::kRootName, "InvokeOnParentsWebViewDidDisappear", "");
  runtime_.Frame(kStep);
  EXPECT_FALSE(root().ShouldReloadParentsAfterWebViewClose);
  EXPECT_FALSE(Facade::IsModalOpen());
}

TEST_F(ControllerTest, TrackEventPutsThePrefixFirstWhenAsked) {
  Facade::TrackEvent("Tapped", true);
  Facade::TrackEvent("Tapped", false);
  EXPECT_EQ(EventCount("[In App]-Tapped"), 1);
  EXPECT_EQ(EventCount("Tapped"), 1);
}

TEST_F(ControllerTest, TheDeviceInfoRecordIsKeptAcrossARotation) {
  const engine::Json first = *Facade::DeviceInfo();
  ASSERT_EQ(first.size(), 28u);
  EXPECT_EQ(first.begin().key(), "TotalMemory");
  engine::Screen::SetResolution(engine::Screen::height(), engine::Screen::width(), false);
  const engine::Json* second = Facade::DeviceInfo();
  EXPECT_EQ(*second, first);
  EXPECT_EQ(second->at("ScreenWidth"), first.at("ScreenWidth"));
  EXPECT_EQ(second->at("OmbrixvorlixSdkVersion"), "2.3.1");
}

}  // namespace
