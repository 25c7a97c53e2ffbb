/*
 * Works out what a potion does and carries it out on the monster and the room. A mix goes into a
 * queue through PrepareMixResultOnMonster; ApplyMixResultOnMonster later takes one out, computes
 * its result, reports and saves it, changes the monster and sets off the room effects. A saved
 * potion takes a shorter path through LoadMixOnMonster and changes only the look. Setup must come
 * first, because it finds the monster, the lights and the saved count and builds the masks for the
 * achievement test.
 */
#include "rooms/laboratory/lab_mixing_controller.h"

#include <cmath>

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "core/save/achievements.h"
#include "core/save/application_data_manager.h"
#include "effects/flash.h"
#include "engine/math/seeded_random.h"
#include "platform/tracking.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

using AchievementsList = Achievements::AchievementsList;
using Type = LabFluidComponentType;

void LabMixingController::Setup() {
  // Without a laboratory the monster handle stays empty, and ApplyResultOnMonster then returns
  // without changing anything.
  Laboratory* lab = Laboratory::Current();
  if (lab != nullptr) {
    _labMonster = lab->labMonster;
    _labLighting = lab->labLightingController;
  }
  Game* game = Game::Instance();
  _applicationDataManager = game != nullptr ? game->applicationDataManager : nullptr;
  // Without application data the count goes on in memory only, from whatever value the field
  // holds.
  if (_applicationDataManager != nullptr) nrTransformations = _applicationDataManager->GetCharacterData().QuillomTransformations;
  const Type mix1[] = {Type::Eye, Type::Salt, Type::Flower};
  const Type mix2[] = {Type::Pink, Type::Yellow, Type::Cyan};
  _allIngredientsMix1 = LabMix::LabMixToBitMask(mix1);
  _allIngredientsMix2 = LabMix::LabMixToBitMask(mix2);
}

// The amounts of the components named in the mask are added up. The loop's flag is both the mask
// bit and the enum value, so component types have to be single bits. An empty mask gives 0.
float LabMixingController::GetStrength(const LabMix& mix, std::int32_t fluidBitMask) {
  float strength = 0.0f;
  for (int bit = 0; bit < kLabFluidComponentCount; ++bit) {
    const std::int32_t flag = 1 << bit;
    if ((fluidBitMask & flag) != 0) strength += mix.GetComponentAmount(static_cast<Type>(flag));
  }
  return strength;
}

LabMixResult LabMixingController::GetLabMixResult(const LabMix& mix) const {
  LabMixResult result;
  LabFluidHubAsset* asset = labFluidHub.Get();
  const LabFluidDataHub* hub = asset != nullptr ? asset->hub() : nullptr;
  if (hub == nullptr) return result;
  // The defaults go in first, at strength 0, so that later results are blended over them.
  if (const LabFluidData* base = hub->defaultFluidDataValues.Get()) result.MixFrom(base->labMixResult, 0.0f);
  // The first special recipe that matches ends the search, so its place in the list matters and
  // the ordinary blueprints add nothing to it.
  for (const engine::Handle<LabFluidSpecialMixData>& handle : hub->specialMixes) {
    LabFluidSpecialMixData* special = handle.Get();
    if (special != nullptr && special->IsMatch(mix)) {
      result.MixFrom(special->labMixResult, 1.0f);
      return result;
    }
  }
  for (const engine::Handle<LabFluidData>& handle : hub->GetBlueprints()) {
    const LabFluidData* data = handle.Get();
    if (data == nullptr) continue;
    const std::int32_t flags = static_cast<std::int32_t>(data->labFluidComponentType);
    // A blueprint counts only if the mix holds all its components. Flags 011 against a mix of 101
    // leave 010 and are skipped; against 111 they leave 0 and are blended in.
    if ((flags & ~mix.bitMask()) == 0) result.MixFrom(data->labMixResult, GetStrength(mix, flags));
  }
  return result;
}

void LabMixingController::PrepareMixResultOnMonster(const LabMix& mix) { _mixWaitList.push_back(mix); }

// One potion is handled per call, the oldest first. With two waiting, the first call applies the
// front one and leaves the other for the next call; with none waiting nothing happens.
void LabMixingController::ApplyMixResultOnMonster() {
  if (!_mixWaitList.empty()) {
    _monsterMixResultToChangeTo = _mixWaitList.front();
    _mixWaitList.pop_front();
  }
  if (!_monsterMixResultToChangeTo) return;
  const LabMix mix = *_monsterMixResultToChangeTo;
  const LabMixResult result = GetLabMixResult(mix);
  _debugResult = result;
  const LevelData* level = LevelManager::GetCurrentLevel();
  Tracking::SendEvent(Tracking::UserThrowedPotionAtMonster,
                      std::vector<std::string>{"Location Name", level != nullptr ? level->levelName : std::string(),
                                               "Potion Ingredient", mix.ToString()});
  CheckAchievements(mix);
  // Recorded before the save call, so a reader of GetLastAppliedMix during saving already sees
  // this potion.
  _lastAppliedMix.Set(mix);
  if (Laboratory* lab = Laboratory::Current()) lab->UpdateSaveData();
  ApplyResultOnMonster(result, mix.id(), true);
  _monsterMixResultToChangeTo.reset();
  RoomEffects();
  CountTransformation();
}

// Repeated ingredients count towards the size but not towards the masks. Eye, Salt, Flower and
// Pink earn potionFive; Eye, Salt, Flower and Flower also make four, but lack one of the second
// group.
void LabMixingController::CheckAchievements(const LabMix& mix) const {
  const std::size_t count = mix.mix.size();
  if (count == 5 && mix.AreAllIngredients(Type::Flower)) Achievements::SetAchievementCompleted(AchievementsList::quillomTiny);
  const bool hasAllOfFirst = (mix.bitMask() & _allIngredientsMix1) == _allIngredientsMix1;
  const bool hasAnyOfSecond = (mix.bitMask() & _allIngredientsMix2) != 0;
  if ((count == 4 || count == 5) && hasAllOfFirst && hasAnyOfSecond) {
    Achievements::SetAchievementCompleted(AchievementsList::potionFive);
  }
}

void LabMixingController::RoomEffects() {
  Laboratory* lab = Laboratory::Current();
  if (lab == nullptr) return;
  if (lab->throwingAreaController != nullptr) lab->throwingAreaController->Explode(1.0f);
  if (lab->tableAreaController != nullptr) lab->tableAreaController->Explode(0.25f);
  if (Flask* flask = lab->mainFlask.Get()) flask->Explode(0.5f);
  if (CameraController* camera = lab->labCCameraTargetController.Get()) {
    // Camera 0 gets half the shake: 0.125, 7.5 and 0.075 instead of 0.25, 15 and 0.15.
    const float x = camera->GetCameraCurrentID() != 0 ? 1.0f : 0.5f;
    camera->ScreenShake(0.25f * x, 15.0f * x, 0.15f * x);
  }
}

// From a count of 19 this call stores 20 and the next one asks for the achievement. Later calls
// ask again and leave the saved count alone.
void LabMixingController::CountTransformation() {
  // The counter stops at 20; the achievement comes with the first potion after it got there.
  if (nrTransformations >= 20) {
    Achievements::SetAchievementCompleted(AchievementsList::quillomTwenty);
    return;
  }
  ++nrTransformations;
  if (_applicationDataManager != nullptr) _applicationDataManager->GetCharacterData().QuillomTransformations = nrTransformations;
}

int LabMixingController::ChooseColorSet(const LabMixRenderModification& render, int current, engine::SeededRandom& rand) {
  if (!render.applyColorSet) return current;
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(render.colorSetChange.value(&rand, render.colorSetChangeStrength)));
}

engine::Texture* LabMixingController::ChooseTexture(const LabMixRenderModification& render, const MixingValues* values,
                                                     engine::SeededRandom& rand, bool& keep) {
  engine::Texture* texture = render.textureModification.Get();
  // With no texture in the render part the caller leaves the current one alone. A null return with
  // keep false means the opposite: the texture is to be cleared.
  keep = texture == nullptr;
  if (texture == nullptr || values == nullptr) return texture;
  const auto& table = values->renderValues.textures;
  // An index past the table gives null, which cannot equal the texture here, so a short table
  // simply has no markers.
  const auto entry = [&](int i) {
    return static_cast<int>(table.size()) > i ? table[static_cast<std::size_t>(i)].texture.Get() : nullptr;
  };
  if (texture == entry(MixingValues::kRandomTextureIndex)) {
    // Drawn before the pool is checked, so the later choices get the same numbers even when the
    // pool is empty.
    const double u = rand.NextDouble();
    const int pool = static_cast<int>(table.size()) - MixingValues::kFirstPoolTextureIndex;
    // Without a pool there is nothing to draw: the look keeps its texture.
    if (pool <= 0) {
      keep = true;
      return nullptr;
    }
    // With four pool textures and u = 0.6, floor(2.4) picks offset 2, the third of them.
    return entry(static_cast<int>(std::floor(u * pool)) + MixingValues::kFirstPoolTextureIndex);
  }
  if (texture == entry(MixingValues::kNoTextureIndex)) return nullptr;
  return texture;
}

// The order of the list is part of the result: with Triangle and ZigZag allowed, u = 0.7 gives
// index 1, ZigZag. An empty mask gives Normal and uses no draw.
LabMonsterBlendShapeEnum LabMixingController::ChooseHeadShape(std::int32_t headBlendShapes, engine::SeededRandom& rand) {
  std::vector<LabMonsterBlendShapeEnum> shapes;
  for (LabMonsterBlendShapeEnum s : {LabMonsterBlendShapeEnum::Normal, LabMonsterBlendShapeEnum::Triangle,
                                     LabMonsterBlendShapeEnum::Square, LabMonsterBlendShapeEnum::ZigZag}) {
    if ((headBlendShapes & static_cast<std::int32_t>(s)) != 0) shapes.push_back(s);
  }
  if (shapes.empty()) return LabMonsterBlendShapeEnum::Normal;
  const float u = static_cast<float>(rand.NextDouble());
  // A double just under 1 can become exactly 1 as a float, which would point one past the end; the
  // minimum prevents that.
  const std::size_t index = std::min(static_cast<std::size_t>(std::floor(u * static_cast<float>(shapes.size()))), shapes.size() - 1);
  return shapes[index];
}

void LabMixingController::ApplyResultOnMonster(const LabMixResult& result, std::int32_t randomSeed, bool animate) {
  LabMonster* monster = _labMonster.Get();
  if (monster == nullptr || monster->monsterRenderer == nullptr) return;
  // One generator serves the colour set, texture, head shape and fur in that order. Moving a draw
  // would change the look of potions that use random values.
  engine::SeededRandom rand(randomSeed);
  LabMonsterRenderer& renderer = *monster->monsterRenderer;
  LabMonsterTransformer& transformer = *monster->monsterTransformer;
  const LabMixRenderModification& render = result.renderingModification;
  transformer.lastAppliedPotionID = randomSeed;
  // Has to come before the shape calls, which add their own bones to the same list and would be
  // undone along with the old ones.
  transformer.UndoModifications();
  // The material goes first so that its cached copy also receives the colour set and texture
  // below.
  if (engine::Material* material = render.materialModification.Get()) renderer.SetMaterial(material, MonsterMaterilFilterEnum::Switchable);
  const int colorSet = ChooseColorSet(render, renderer.colorSet, rand);
  renderer.SetColorSet(colorSet);
  bool keepTexture = true;
  engine::Texture* texture = ChooseTexture(render, mixingValues.Get(), rand, keepTexture);
  if (!keepTexture) renderer.SetMainTex(texture);
  renderer.SetBlendShape(ChooseHeadShape(render.headBlendShapes, rand));
  // Follows the head shape, because SetBlendShape empties the list of arm shapes.
  renderer.SetArmBlendShapes(render.armBlendShapes);
  // SetBlendShape has by now given the furs their shape index, so the Furify call in here runs
  // with the new one.
  monster->monsterAttachments->SetFurModification(result.attachmentsModification, &rand);
  if (result.transformModification.applyModification) transformer.ApplyModification(result.transformModification, &rand);
  if (animate) FlashColorSet(colorSet);
}

void LabMixingController::FlashColorSet(int colorSet) {
  Laboratory* lab = Laboratory::Current();
  const LabMonsterColorSetController* sets = lab != nullptr ? lab->labMonsterColorSetController.Get() : nullptr;
  if (sets == nullptr) return;
  const std::vector<engine::Color>& colors = sets->ColorSetToColors(colorSet);
  if (colors.empty()) return;
  engine::Color color = colors.front();
  color.a = 0.0f;
  if (LabLightingController* lighting = _labLighting.Get()) lighting->AddLightingColor(color, LightingGroupEnum::ThrowingArea);
  // Channels can pass 1: 0.4 becomes 1.0 and 0.8 becomes 2.0.
  if (Flash* flash = Flash::Instance()) flash->Animate(engine::Color(color.r * 2.5f, color.g * 2.5f, color.b * 2.5f, 0.0f));
  // No null check on lab is needed, since sets would be null without it.
  if (LabFlaskReactionController* reactions = lab->labFlaskReactionController.Get()) {
    reactions->SetColor(engine::Shader::PropertyToID("_ColorSet1"), color, LabFlaskReactionController::MaterialType::Throw);
    reactions->DoTransformEffectReaction();
  }
}

// Call it before the same mix is applied. Applying stores the mix identifier as the last potion,
// and a match here means a repeat, which gets the indifferent reaction.
void LabMixingController::ApplyAnimationSetOnMonster(const LabMix& mix) {
  LabMixResult result = GetLabMixResult(mix);
  LabMonster* monster = _labMonster.Get();
  if (monster != nullptr && monster->monsterTransformer != nullptr &&
      mix.id() == monster->monsterTransformer->lastAppliedPotionID) {
    result.animationModification.reactionAnimation = LabMixAnimationModification::LabMonsterAnimationReactionEnum::Indiferent;
  }
  _shotAnimation = result.animationModification;
  engine::SeededRandom rand(mix.id());
  if (monster != nullptr && monster->monsterAnimator != nullptr) {
    monster->monsterAnimator->SetAnimationModification(result.animationModification, &rand);
  }
}

// No tracking, achievements, room effects or counting, and no flash. The identifier is still
// stored on the monster, so throwing the saved potion again counts as a repeat.
void LabMixingController::LoadMixOnMonster(const LabMix& mix) {
  engine::Debug::Log("laboratory: the monster shows its saved potion [" + mix.ToString() + "]");
  ApplyResultOnMonster(GetLabMixResult(mix), mix.id(), false);
  _lastAppliedMix.Set(mix);
}

void LabMixingController::ApplyMix(const LabFluidSpecialMixData& data) {
  LabMix mix;
  for (LabFluidComponentType component : data.recipe) mix.Add(component);
  // Goes through the normal queue, so potions already waiting are applied before this one.
  PrepareMixResultOnMonster(mix);
  ApplyMixResultOnMonster();
}

// Seed -1 replaces the mix identifier, so random values can differ from those of the potion that
// gave the result.
void LabMixingController::ApplyDebug() { ApplyResultOnMonster(_debugResult, -1, true); }

}  // namespace zanthe
