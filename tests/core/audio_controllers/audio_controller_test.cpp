#include <gtest/gtest.h>

#include <memory>

#include "core/audio_controllers/audio_controller.h"
#include "core/level/level_data.h"
#include "core/level/level_manager.h"
#include "core/rails/movement_controller_rail.h"
#include "core/rails/spline_extension_value_curve.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/music_player.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"
#include "kits/audio/simply_audio.h"
#include "kits/interactibles/open_close_interactible.h"
#include "tests/kits/audio/music_test_support.h"

using namespace zanthe;
using engine::Mathf;

namespace {

// A window or door whose open amount and speed the test sets.
class HeldWindow : public OpenCloseInteractible {
  ENGINE_OBJECT(HeldWindow, OpenCloseInteractible)
 public:
  // Shut is -0.001 and fully open 1.001, a little outside 0 to 1. Positive speed means closing and
  // negative speed opening.
  float open = -0.001f;
  float speed = 0.0f;
  float GetOpenAmount() override { return open; }
  float GetSpeed() const override { return speed; }
};

class WindowAndDoorAudioTest : public music_test::MusicTest {
 protected:
  // The hub and its sounds are plain objects owned by the fixture. The hub holds bare pointers to
  // the sounds, and the static generalHub points at this hub, so they must outlive the calls a
  // test makes.
  WindowAndDoorAudioTest() {
    audio = engine::GameObject::Create("SimplyAudio")->AddComponent<SimplyAudio>();
    hub = std::make_unique<AudioHub>();
    ambience = MakeLoop("ambience");
    slide = MakeLoop("slide");
    slam = std::make_unique<SAEffect>();
    slam->Clips.emplace_back(Keep(music_test::MadeClip("slam")));
    slam->BaseVolume = 0.5f;
    hub->windowAmbienceLoop = ambience.get();
    hub->windowSlideTovvi = slide.get();
    hub->windowSlideEnd = slam.get();
    AudioHub::generalHub = hub.get();
    window = engine::GameObject::Create("Window")->AddComponent<HeldWindow>();
    controller = engine::GameObject::Create("AudioController")->AddComponent<AudioController>();
    Frames(1);
  }

  std::unique_ptr<SALoop> MakeLoop(const char* name) {
    auto loop = std::make_unique<SALoop>();
    loop->Clips.emplace_back(Keep(music_test::MadeClip(name)));
    return loop;
  }
  // The start and end are the stretch of the rail, in t, over which the curve runs. Before the
  // start the curve gives its first value.
  SplineExtensionValueCurve* Curve(engine::AnimationCurve curve, float start = 0.0f, float end = 1.0f) {
    auto* c = engine::GameObject::Create("Curve")->AddComponent<SplineExtensionValueCurve>();
    c->valueCurve = std::move(curve);
    c->startTime = start;
    c->endTime = end;
    return c;
  }
  LevelData* Level(LevelType type) {
    // The vector holds pointers, so the LevelData returned here stays where it is when a later
    // call makes the vector grow.
    auto& level = levels.emplace_back(std::make_unique<LevelData>());
    level->levelType = type;
    level->musicVolume = 0.7f;
    level->musicLowpassFrequency = 0.6f;
    level->musicHighpassFrequency = 0.02f;
    level->musicHighpassFrequencyOnTransition = 0.3f;
    return level.get();
  }

  SimplyAudio* audio = nullptr;
  std::unique_ptr<AudioHub> hub;
  std::unique_ptr<SALoop> ambience, slide;
  std::unique_ptr<SAEffect> slam;
  HeldWindow* window = nullptr;
  AudioController* controller = nullptr;
  std::vector<std::unique_ptr<LevelData>> levels;
};

}  // namespace

// The slam state returned by one call is passed to the next, and that is what limits a shutting to
// one slam: it stays true while the window settles and falls back to false once it opens. The
// expected pitches fit speed times 0.15 held between 0.2 and 0.3 when closing, so 1.5 gives 0.225,
// and between 0.25 and 0.35 with a minus sign when opening, so -2 gives -0.3.
TEST_F(WindowAndDoorAudioTest, AWindowSlamsOncePerShuttingAndSlidesBackwardsWhileOpening) {
  struct Step {
    float open, speed;
    bool slamAfter;
    int slamsSoFar;
    float slidePitch;  // 0: no slide loop asked for this frame
    bool ambience;
  } steps[] = {
      {1.001f, 0.0f, false, 0, 0.0f, true},       // open and still: the outdoor ambience only
      {0.5f, 1.0f, false, 0, 0.2f, true},         // closing slowly: the pitch floor
      {0.2f, 4.0f, false, 0, 0.3f, true},         // closing fast: the pitch ceiling
      {-0.001f, 2.0f, true, 1, 0.3f, false},      // shut while moving: one slam
      {-0.001f, 1.0f, true, 1, 0.2f, false},      // still settling: no second slam
      {-0.001f, 0.05f, true, 1, 0.0f, false},
      {0.3f, -2.0f, false, 1, -0.3f, true},       // opening: re-armed, slide plays backwards
      {0.6f, -4.0f, false, 1, -0.35f, true},
      {0.6f, -1.0f, false, 1, -0.25f, true},
      {-0.001f, 1.5f, true, 2, 0.225f, false},    // shut again: the second slam
  };
  bool slamState = false;
  int slams = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "open " << s.open << " speed " << s.speed);
    window->open = s.open;
    window->speed = s.speed;
    // Playing an effect moves the pool's index, so a change across the call counts as one slam.
    const int effectIndexBefore = audio->effectSrcPoolI;
    // The controller keeps its handle from earlier frames, so a valid handle proves nothing about
    // this call. An unchanged play id shows that no new sound was requested.
    const SASourceHandle slideBefore = controller->_baseDragSource;
    const SASourceHandle ambienceBefore = controller->_baseAmbienceSource;
    slamState = controller->PlayWindowAudio(window, slamState, nullptr, nullptr);
    slams += audio->effectSrcPoolI != effectIndexBefore ? 1 : 0;
    EXPECT_EQ(slamState, s.slamAfter);
    EXPECT_EQ(slams, s.slamsSoFar);
    if (s.slidePitch != 0.0f) {
      ASSERT_TRUE(controller->_baseDragSource);
      EXPECT_NEAR(controller->_baseDragSource->Source->pitch(), s.slidePitch, 1e-5f);
    } else {
      EXPECT_EQ(controller->_baseDragSource.playId(), slideBefore.playId()) << "no slide request";
    }
    if (s.ambience) {
      EXPECT_TRUE(controller->_baseAmbienceSource);
    } else {
      EXPECT_EQ(controller->_baseAmbienceSource.playId(), ambienceBefore.playId()) << "shut: no ambience request";
    }
    Frames(1);
  }
  // Without a window the state passed in comes straight back, so a missing window neither slams
  // nor re-arms the slam.
  EXPECT_EQ(controller->PlayWindowAudio(nullptr, true, nullptr, nullptr), true) << "no window: unchanged";
  EXPECT_EQ(controller->PlayWindowAudio(nullptr, false, nullptr, nullptr), false);
}

// Passing false as the slam state makes both calls slam, although the window is shut throughout.
TEST_F(WindowAndDoorAudioTest, TheSlamIsLouderTheFasterTheWindowShuts) {
  window->open = -0.001f;
  float volumes[2] = {};
  const float speeds[2] = {0.1f, 0.5f};
  for (int i = 0; i < 2; ++i) {
    window->speed = speeds[i];
    controller->PlayWindowAudio(window, false, nullptr, nullptr);
    SASource* played = nullptr;  // the latest play
    // The first slam's source can still be in the pool, so the highest PlayID picks out the one
    // just played.
    for (const auto& s : audio->effectSrcPool) {
      if (s && (played == nullptr || s->PlayID > played->PlayID)) played = s.Get();
    }
    ASSERT_NE(played, nullptr);
    ASSERT_TRUE(played->Source);
    volumes[i] = played->Source->volume();
  }
  EXPECT_GT(volumes[0], 0.0f);
  EXPECT_GT(volumes[1], volumes[0]);
}

class DoorMusicTest : public WindowAndDoorAudioTest {
 protected:
  DoorMusicTest() {
    player = MakePlayer();
    player->SetMusicTrack(Keep(music_test::MadeClip("corridor song")), true);
    corridor = Level(LevelType::Corridor);
    manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    Frames(1);
    controller->musicPlayer = player;
    controller->levelManager = manager;
    controller->_baseCurrentLevelData = corridor;
    volumeCurve = Curve(engine::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 0.6f));
    panCurve = Curve(engine::AnimationCurve::Linear(0.0f, -0.5f, 1.0f, 0.5f), 0.25f, 0.75f);
    lowpassCurve = Curve(engine::AnimationCurve::Linear(0.0f, 0.1f, 1.0f, 0.3f));
  }
  void Filter(float t, bool panLeft = false) {
    controller->MusicDoorLowPassFilter(window, t, volumeCurve, panCurve, lowpassCurve, panLeft);
  }
  // Reads the value set on the first music loop. The player must have a loop, which the track set
  // in the constructor provides.
  float TargetVolume() const { return player->musicLoops().front()->volume; }
  float TargetPan() const { return player->musicLoops().front()->pan; }

  MusicPlayer* player = nullptr;
  LevelData* corridor = nullptr;
  LevelManager* manager = nullptr;
  SplineExtensionValueCurve* volumeCurve = nullptr;
  SplineExtensionValueCurve* panCurve = nullptr;
  SplineExtensionValueCurve* lowpassCurve = nullptr;
};

TEST_F(DoorMusicTest, TheDoorsOpeningAndTheRailPlaceShapeTheMusic) {
  // The manager starts in the middle of a transition, which would blend the targets, so the test
  // first waits for it to end, for 100 frames at most.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 100 && manager->IsTransitioning(); ++i) Frames(1);
    return !manager->IsTransitioning();
  }());
  struct Case {
    float open, t;
    bool panLeft;
    float volume, pan, lowpass;
  } cases[] = {
      {-0.001f, 0.5f, false, -0.00006f + 0.4f, 0.0f, -0.0004f + 0.2f},
      {1.001f, 0.5f, false, 0.06006f + 0.4f, 0.0f, 0.4004f + 0.2f},
      {1.001f, 0.75f, true, 0.06006f + 0.5f, -0.5f, 0.4004f + 0.25f},
      {0.5f, 0.1f, false, 0.03f + 0.24f, -0.5f, 0.2f + 0.12f},  // before the pan span: its start value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "open " << c.open << " at " << c.t);
    window->open = c.open;
    Filter(c.t, c.panLeft);
    EXPECT_NEAR(TargetVolume(), c.volume, 1e-4f);
    EXPECT_NEAR(TargetPan(), c.pan, 1e-4f);
    EXPECT_NEAR(player->lowpassTarget(), c.lowpass, 1e-4f);
    EXPECT_FLOAT_EQ(player->highpassTarget(), 0.0f);
  }
  // The window is still half open from the last row. Without a curve the low-pass target is 0.05,
  // not the 0.2 that the opening adds in the table.
  controller->MusicDoorLowPassFilter(window, 0.5f, volumeCurve, nullptr, nullptr, false);
  EXPECT_NEAR(player->lowpassTarget(), 0.05f, 1e-6f) << "no low-pass curve";
  EXPECT_FLOAT_EQ(TargetPan(), 0.0f) << "no pan curve";
  const float before = TargetVolume();
  controller->MusicDoorLowPassFilter(nullptr, 0.5f, volumeCurve, nullptr, nullptr, false);
  controller->MusicDoorLowPassFilter(window, 0.5f, nullptr, nullptr, nullptr, false);
  EXPECT_FLOAT_EQ(TargetVolume(), before) << "without the door or the volume curve nothing is sent";
}

TEST_F(DoorMusicTest, HeadingForAMonsterRoomBlendsTowardItsMusic) {
  for (int i = 0; i < 100 && manager->IsTransitioning(); ++i) Frames(1);
  LevelData* room = Level(LevelType::MonsterRoom);
  window->open = 1.001f;
  manager->LoadLevelWithTransition(room, {}, false);
  // The corridor's own targets at t 0.5 with the door fully open. Each blends toward the room's
  // value by the transition amount: halfway, volume is midway between 0.46006 and 0.7, about 0.58,
  // and the high-pass has risen from 0 to 0.15.
  const float v0 = 0.06006f + 0.4f, p0 = 0.0f, f0 = 0.4004f + 0.2f;
  bool sawMiddle = false;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    Filter(0.5f);
    const float alpha = manager->GetTransitionAmount();
    // Makes sure the blend was checked partway. At 0 or 1 alone, a jump from one value to the
    // other would pass as well.
    sawMiddle = sawMiddle || (alpha > 0.3f && alpha < 0.7f);
    EXPECT_NEAR(TargetVolume(), Mathf::Lerp(v0, 0.7f, alpha), 1e-4f) << alpha;
    EXPECT_NEAR(TargetPan(), Mathf::Lerp(p0, 0.0f, alpha), 1e-4f);
    EXPECT_NEAR(player->lowpassTarget(), Mathf::Lerp(f0, 0.6f, alpha), 1e-4f);
    EXPECT_NEAR(player->highpassTarget(), 0.3f * alpha, 1e-4f);
  }
  EXPECT_TRUE(sawMiddle);
  EXPECT_EQ(controller->_baseLoadingLevelData.Get(), room) << "remembered after the manager let go of it";
  EXPECT_TRUE(player->IsPlaying()) << "the song goes on into the monster room";
}

// A level that is not a monster room gets no blend toward its music: the volume goes to 0 and the
// high-pass stays at 0. The song must stop in the very frame the amount reaches 1, neither earlier
// nor later.
TEST_F(DoorMusicTest, HeadingElsewhereFadesTheSongOutAndStopsItUnderAFullOverlay) {
  for (int i = 0; i < 100 && manager->IsTransitioning(); ++i) Frames(1);
  LevelData* lobby = Level(LevelType::Hub);
  window->open = 1.001f;
  manager->LoadLevelWithTransition(lobby, {}, false);
  bool stopped = false;
  for (int i = 0; i < 40 && !stopped; ++i) {
    Frames(1);
    Filter(0.5f);
    const float alpha = manager->GetTransitionAmount();
    EXPECT_NEAR(TargetVolume(), Mathf::Lerp(0.06006f + 0.4f, 0.0f, alpha), 1e-4f);
    EXPECT_FLOAT_EQ(player->highpassTarget(), 0.0f);
    stopped = !player->IsPlaying();
    EXPECT_EQ(stopped, Mathf::Approximately(alpha, 1.0f)) << alpha;
  }
  EXPECT_TRUE(stopped);
}

// Uses the manager's opening fade, so unlike the other door tests it must not wait for the
// transition first. Halfway through, the high-pass target is midway between 0.02 and 0.3, which is
// 0.16.
TEST_F(DoorMusicTest, ArrivingTheHighPassEasesFromItsTransitionValueBackToTheLevels) {
  // The manager starts covered and fades in: no pending level, alpha falling from 1.
  ASSERT_TRUE(manager->IsTransitioning());
  window->open = -0.001f;
  int checked = 0;
  while (manager->IsTransitioning()) {
    Filter(0.5f);
    const float alpha = manager->GetTransitionAmount();
    EXPECT_NEAR(player->highpassTarget(), Mathf::Lerp(0.02f, 0.3f, alpha), 1e-5f) << alpha;
    ++checked;
    Frames(1);
  }
  // Guards against a fade so short that the loop checked next to nothing. Once it is over the
  // high-pass target is 0, as in the other tests outside a transition.
  EXPECT_GT(checked, 3);
  Filter(0.5f);
  EXPECT_FLOAT_EQ(player->highpassTarget(), 0.0f);
}

// With a curve, the ambience multiplier is the curve's value at the walker's place times the sum
// of the opening and the loop's base volume: at t 0.5 that is 0.5 * (0.5 + 0.4) = 0.45. Without a
// curve it equals the base volume, 0.4. At t 0 the product is 0 and no loop is requested.
TEST_F(WindowAndDoorAudioTest, TheOpenWindowsAmbienceFollowsTheRailPlaceAndTheOpening) {
  ambience->BaseVolume = 0.4f;
  auto* walker = engine::GameObject::Create("Player")->AddComponent<MovementControllerRail>();
  Frames(1);
  SplineExtensionValueCurve* curve = Curve(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  window->open = 0.5f;
  struct Case {
    float t;
    bool withCurve;
    float factor;  // 0: no ambience asked for
  } cases[] = {{0.5f, true, 0.5f * (0.5f + 0.4f)}, {1.0f, true, 0.9f}, {0.5f, false, 0.4f}, {0.0f, true, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << (c.withCurve ? " curve" : ""));
    walker->SetRailMovementInfo(c.t, {}, engine::Quaternion::Identity());
    // Drops the handle from the previous case; otherwise the last case, which expects none, would
    // find the old one.
    controller->_baseAmbienceSource.Reset();
    controller->PlayWindowAudio(window, false, c.withCurve ? curve : nullptr, walker);
    if (c.factor == 0.0f) {
      EXPECT_FALSE(controller->_baseAmbienceSource);
    } else {
      ASSERT_TRUE(controller->_baseAmbienceSource);
      EXPECT_NEAR(controller->_baseAmbienceSource->VolumeMultiplier, c.factor, 1e-5f);
    }
    Frames(1);
  }
}
