// The laboratory as a room: its save record across a visit to the corridor, the table
// introduction it starts, and the wave of its introduction.
#include "core/level/level_manager.h"
#include "core/save/lab_save_data.h"
#include "engine/audio/audio_source.h"
#include "tests/rooms/laboratory/laboratory_scene.h"

using namespace zanthe;
using T = LabFluidComponentType;

namespace {

constexpr int kLaboratoryCorridorLevel = 3;

class LaboratoryRoomTest : public lab_test::LaboratoryScene {
 protected:
  // Leaves through the level manager, as a door or the back button does, and waits.
  void GoTo(int sceneIndex) {
    LevelManager* levels = LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    levels->LoadLevelWithTransition(levels->GetLevelDataBySceneIndex(sceneIndex), {}, false);
    Seconds(3.0f);
  }
};

TEST_F(LaboratoryRoomTest, TheFlaskKeepsItsMixAcrossAVisitToTheCorridor) {
  flask->MixItem(LabMixItem(T::Eye));
  flask->MixItem(LabMixItem(T::Pink));
  GoTo(kLaboratoryCorridorLevel);
  EXPECT_EQ(Laboratory::Current(), nullptr);
  GoTo(lab_test::kLaboratoryLevel);
  Laboratory* again = Laboratory::Current();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->labSaveData, nullptr);
  EXPECT_EQ(again->labSaveData->flaskMix(), (LabSaveData::MixInfo{T::Eye, T::Pink}));
  Flask* reloaded = again->mainFlask.Get();
  EXPECT_EQ(reloaded->labMix.mix, (std::vector<T>{T::Eye, T::Pink}));
  EXPECT_NEAR(reloaded->GetNormalizedLiquidLevel(), 0.4f, 1e-5f) << "a fifth of the flask per item";
  std::vector<T> row;
  for (const auto* s : again->mixPanel->activeIngredients()) row.push_back(s->componentType);
  EXPECT_EQ(row, (std::vector<T>{T::Eye, T::Pink}));
}

TEST_F(LaboratoryRoomTest, TheTableIntroductionWaitsForTheCameraAtEveryEntry) {
  ASSERT_NE(lab->labIntroductionController, nullptr);
  EXPECT_TRUE(lab->labSaveData->IsDoingTableTutorial()) << "the flag is never cleared";
  // The room's camera stands on the table screen from the start, so the introduction runs at
  // once and is through when its curve is.
  EXPECT_EQ(lab->labIntroductionController->state(), LaboratoryIntroductionController::State::IntroducingTable);
  EXPECT_TRUE(lab->labIntroductionController->IsDoingTableIntroduction());
  Seconds(2.5f);
  EXPECT_EQ(lab->labIntroductionController->state(), LaboratoryIntroductionController::State::None);
  EXPECT_EQ(lab->labIntroductionController->containerTriggerIndex(), 5) << "every container played its introduction";
}

TEST_F(LaboratoryRoomTest, ALongFrameAdvancesTheWaveTimerByOnlyAFifteenthOfASecond) {
  LaboratoryIntroductionController* intro = lab->labIntroductionController;
  // The room has run under 40 frames of 1/60 s since it started: at least 1/3 s of its 1 s
  // timer is left, which one frame of half a second would use up.
  EXPECT_EQ(intro->waves(), 0);
  int longFrames = 0;
  while (intro->waves() == 0 && longFrames < 20) {
    runtime.Frame(0.5f);
    ++longFrames;
  }
  EXPECT_EQ(intro->waves(), 1);
  EXPECT_GE(longFrames, 5) << "each long frame counted as 1/15 s";
  EXPECT_LE(longFrames, 15);
  Seconds(2.0f);
  EXPECT_EQ(intro->waves(), 1) << "once per room start";
}

}  // namespace

namespace {

TEST_F(LaboratoryRoomTest, TheLabAmbienceLoopIsKeptPlaying) {
  Seconds(1.0f);
  auto playing = [this] {
    for (engine::AudioSource* source : runtime.FindObjectsOfType<engine::AudioSource>()) {
      if (source->isPlaying() && source->clip() != nullptr && source->clip()->name().find("lab_labAmbience") != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(playing());
  Seconds(3.0f);
  EXPECT_TRUE(playing()) << "kept alive past the clip's own two seconds";
}

}  // namespace
