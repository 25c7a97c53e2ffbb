/*
 * Device facts set by each test, such as chip name, memory, screen size and safe area, decide
 * which filters pass, which quality settings apply, which objects show and where they stand. These
 * facts are process-wide, so the fixture puts them back after each test. The memory and chip
 * filters keep their first answer, which means the facts must be set before a filter is first
 * asked. The quality manager and the object switch act on such filters, while the aspect, anchor
 * and notch code works from the screen itself.
 */
#include <gtest/gtest.h>

#include "core/device/aspect_manager.h"
#include "core/device/device_lock_filter.h"
#include "core/device/screen_resolution_manager.h"
#include "core/device/viewport_anchor.h"
#include "core/device/zanthe_lock_filter_manager.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"
#include "engine/render/camera.h"

using namespace zanthe;

namespace {

// The reset comes first so that nothing from an earlier profile remains beside the two fields
// given here. The name goes into the JSON text unescaped, so it must hold no quotes or
// backslashes.
void Device(const std::string& gpu, int memory) {
  engine::SystemInfo::ResetToDesktopDefaults();
  std::string error;
  ASSERT_TRUE(engine::SystemInfo::LoadProfileText(
      "{\"graphicsDeviceName\": \"" + gpu + "\", \"systemMemorySize\": " + std::to_string(memory) + "}", &error))
      << error;
}

class DeviceTest : public ::testing::Test {
 protected:
  ~DeviceTest() override {
    engine::SystemInfo::ResetToDesktopDefaults();
    engine::Screen::ResetToDefaults();
    // The record that the resolution was already halved lasts for the whole process and would
    // otherwise carry over into the next test.
    ScreenResolutionManager::ResetForTests();
  }
};

}  // namespace

TEST_F(DeviceTest, ChipFilterMatchesNameAnyCaseAndTheFirstNumberInRange) {
  // Both parts must match: the chip name in any case, and a number in range. A 225 under another
  // name fails, and so does the right name with 306.
  struct Case {
    const char* gpu;
    bool passes;
  } cases[] = {{"Adreno (TM) 225", true}, {"ADRENO 200", true}, {"adreno 299", true}, {"Adreno (TM) 306", false},
               {"Adreno", false} /* no number reads as 0 */, {"Mali-G72", false}, {"PowerVR 225", false}};
  for (const Case& c : cases) {
    Device(c.gpu, 2048);
    // A new filter for each case, since a used one would repeat its first answer.
    DeviceLockFilterAndroidGraphicsDevice f;
    EXPECT_EQ(f.Passed(), c.passes) << c.gpu;
  }
}

TEST_F(DeviceTest, FiltersEvaluateOncePerProcess) {
  Device("Adreno 225", 1024);
  DeviceLockFilterAndroidGraphicsDevice chip;
  DeviceLockFilter ram;
  ram.excludeDevicesOverRAM = 512;
  EXPECT_FALSE(ram.Passed()) << "1024 MB is not below 512";
  // Attaching a passing chip filter now changes nothing, because the answer was fixed by the call
  // above. The same settings on an unused filter do pass, as shown next.
  ram.graphicsDeviceFilter = &chip;
  EXPECT_FALSE(ram.Passed()) << "cached";
  DeviceLockFilter fresh;
  fresh.excludeDevicesOverRAM = 512;
  fresh.graphicsDeviceFilter = &chip;
  EXPECT_TRUE(fresh.Passed()) << "a passing chip filter passes it";
  // A filter asked for the first time now would reject this chip.
  Device("Mali", 100);
  EXPECT_TRUE(chip.Passed()) << "the chip's result was kept";
}

TEST_F(DeviceTest, ResolutionFilterComparesLongAndShortSides) {
  // One longer side is enough: 1200x800 passes because 800 is above 720, although 1200 is below
  // 1280. Equal sides do not pass, and turning the screen changes nothing.
  struct Case {
    int w, h;
    bool passes;
  } cases[] = {{1920, 1080, true}, {1200, 800, true}, {1280, 720, false}, {720, 1280, false}, {1000, 700, false}};
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h, 0);
    DeviceLockFilterResolution f;
    f.excludeResolution = {1280, 720};
    EXPECT_EQ(f.Passed(), c.passes) << c.w << "x" << c.h;
  }
}

TEST_F(DeviceTest, QualityManagerSetsRatesAndHalvesTheNativeResolutionOnce) {
  engine::Runtime runtime;
  engine::Screen::SetSize(2000, 1000, 0);
  DeviceLockFilter yes;  // memory 0 < limit
  yes.excludeDevicesOverRAM = 1 << 30;
  // Left at its defaults, this filter does not pass, which leads to the antialiasing level of 4
  // expected below.
  DeviceLockFilter no;
  DeviceLockFilterResolution big;
  big.excludeResolution = {100, 100};
  // Two managers, as when a second scene brings its own. After the first the screen is 1000x500,
  // still above the 100x100 limit, so a second halving would show as 500x250.
  for (int scene = 0; scene < 2; ++scene) {
    auto* m = engine::GameObject::Create("q")->AddComponent<ZantheLockFilterManager>();
    m->antialiasingFilter = &no;
    m->lockFramerate = &yes;
    m->screenResolutionCheck = &big;
    m->Apply();
  }
  EXPECT_EQ(engine::QualitySettings::antiAliasing(), 4);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
  EXPECT_EQ(engine::Screen::width(), 1000);
  EXPECT_EQ(engine::Screen::height(), 500) << "never halved twice";
  // The part is the divisor of the native size: 2000 / 1000 = 2.
  EXPECT_FLOAT_EQ(ScreenResolutionManager::GetCurrentResolutionPart(), 2.0f);
}

TEST_F(DeviceTest, SwitchShowsOnlyTheFirstPassingEntryUnderTheBaseName) {
  engine::Runtime runtime;
  DeviceLockFilter pass;
  pass.excludeDevicesOverRAM = 1 << 30;
  engine::GameObject* base = engine::GameObject::Create("Base");
  engine::GameObject* first = engine::GameObject::Create("first");
  engine::GameObject* second = engine::GameObject::Create("second");
  engine::GameObject* holder = engine::GameObject::Create("holder");
  // Kept inactive while the component is added and filled in, so that it wakes with its base and
  // its list in place.
  holder->SetActive(false);
  auto* sw = holder->AddComponent<DeviceLockFilterSwitchGameObjects>();
  sw->baseTransform = base->transform();
  // Both filters pass, so only the order of the list decides which object is shown.
  sw->lockFilters = {{first->transform(), &pass}, {second->transform(), &pass}};
  holder->SetActive(true);  // wakes now
  EXPECT_FALSE(base->activeSelf());
  // The base gives up its name to the shown entry, which leaves one object called "Base".
  EXPECT_EQ(base->name(), "");
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->name(), "Base");
  EXPECT_FALSE(second->activeSelf());
}

TEST_F(DeviceTest, AspectValueRunsFromFourThirdsToTwoPointOneAndClamps) {
  struct Case {
    // The value is linear between the two ends. For 16:9 it is (1.7778 - 1.3333) / (2.1 - 1.3333)
    // = 0.5797.
    float aspect, value;
  } cases[] = {{4.0f / 3.0f, 0.0f}, {2.1f, 1.0f}, {16.0f / 9.0f, 0.5797f}, {3.0f, 1.0f}, {1.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(AspectManager::AspectValue(c.aspect), c.value, 1e-3f) << c.aspect;
}

TEST_F(DeviceTest, AspectFilterShowsTabletOrPhoneObjects) {
  // 1100x750 has an aspect of 1.467 and already counts as a phone, while 4:3, at 1.333, is a
  // tablet.
  struct Case {
    int w, h;
    AspectRatioFilter::AspectType type;
  } cases[] = {{1024, 768, AspectRatioFilter::AspectType::iPad},
               {2048, 1536, AspectRatioFilter::AspectType::iPad},
               {1920, 1080, AspectRatioFilter::AspectType::iPhone},
               {1100, 750, AspectRatioFilter::AspectType::iPhone}};
  engine::Runtime runtime;
  auto* tablet = engine::GameObject::Create("tablet")->AddComponent<AspectRatioFilter>();
  tablet->aspect = AspectRatioFilter::AspectType::iPad;
  auto* none = engine::GameObject::Create("none")->AddComponent<AspectRatioFilter>();
  // The same two objects go through all the cases, so the tablet object is first shown and then
  // hidden.
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h, 0);
    EXPECT_EQ(AspectRatioFilter::ScreenType(), c.type) << c.w << "x" << c.h;
    tablet->UpdateFilter();
    none->UpdateFilter();
    EXPECT_EQ(tablet->gameObject()->activeSelf(), c.type == AspectRatioFilter::AspectType::iPad);
    EXPECT_FALSE(none->gameObject()->activeSelf()) << "an aspect of None is never shown";
  }
}

TEST_F(DeviceTest, PositionerInterpolatesBetweenItsTwoPlacements) {
  engine::Runtime runtime;
  engine::Screen::SetSize(1920, 1080, 0);  // 16:9: value about 0.58
  auto* max = engine::GameObject::Create("max")->transform();
  max->SetPosition({10, 0, 0});
  engine::GameObject* holder = engine::GameObject::Create("positioned");
  AspectRatioPositioner::AspectTransform at;
  // Only the max placement is given; the other end is where the holder stands, x = 0. A value of
  // 0.5797 therefore puts it at 5.797.
  at.maxTransform = max;
  at.Init(holder->transform());
  at.SetAspectPosition(AspectManager::AspectValue(16.0f / 9.0f));
  EXPECT_NEAR(holder->transform()->position().x, 5.797f, 1e-2f);
  // Unclamped, a value of 2 would put it at 20.
  at.SetAspectPosition(2.0f);
  EXPECT_NEAR(holder->transform()->position().x, 10.0f, 1e-4f) << "clamped to the max placement";
}

TEST_F(DeviceTest, Anchor3DFollowsAScreenSizeChangeInTheNextFrame) {
  engine::Runtime runtime;
  engine::Screen::SetSize(1000, 1000, 0);
  engine::GameObject* cam = engine::GameObject::Create("cam");
  // The anchor is given no camera, so this one is marked as the main camera.
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  auto* anchor = engine::GameObject::Create("corner")->AddComponent<ViewportAnchor3D>();
  anchor->XAnchor = 2;  // right edge
  anchor->YAnchor = 1;
  anchor->dist = 10.0f;
  runtime.Frame(0.02f);
  const float squareX = anchor->transform()->position().x;
  // At zero, the doubling checked below would hold without the anchor having moved.
  EXPECT_GT(squareX, 0.0f);
  engine::Screen::SetSize(2000, 1000, 0);
  runtime.Frame(0.02f);
  // The field of view fixes the visible height, so at the same distance the visible width grows
  // with the aspect, from 1 to 2.
  EXPECT_NEAR(anchor->transform()->position().x, 2.0f * squareX, 1e-3f) << "twice as wide, same height";
}

TEST_F(DeviceTest, NotchOffsetsComeFromTheSafeArea) {
  engine::Runtime runtime;
  engine::Screen::SetSize(1000, 500, 0);
  engine::Screen::SetSafeArea({50, 0, 900, 500});  // 50 px cut off on each side
  engine::GameObject* cam = engine::GameObject::Create("gui");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);  // 10 units high, 20 wide: 50 px = 1 unit
  auto* notch = engine::GameObject::Create("notch")->AddComponent<GuiNotchPositioner>();
  notch->guiCamera = camera;
  notch->mode = GuiNotchPositioner::Mode::Landscape;
  EXPECT_TRUE(notch->GetIsNotched());
  // Offsets point inwards: positive from the left edge, negative from the right. The safe area
  // spans the full height, so the top offset is zero.
  EXPECT_NEAR(notch->GetOffsetLeft(), 1.0f, 1e-3f);
  EXPECT_NEAR(notch->GetOffsetRight(), -1.0f, 1e-3f);
  EXPECT_NEAR(notch->GetOffsetTop(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(notch->GetNotchOffsetInPixels(), 50.0f);
  EXPECT_FLOAT_EQ(notch->GetWidthSafeArePercentage(), 0.9f);
}
