#pragma once
// The laboratory's potion rulebook: turns a mix into a result, queues the potions that hit the
// monster until its hit animation asks for them, and applies each with a generator seeded by
// the mix identifier, so the same mix always gives the same look.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "core/save/lab_fluid_data.h"
#include "core/save/lab_mix.h"
#include "core/save/lab_mix_result.h"
#include "core/save/mixing_values.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/laboratory/lab_fluid_hub_asset.h"

namespace engine {
class SeededRandom;
}

namespace zanthe {

class ApplicationDataManager;
class LabLightingController;
class LabMonster;

class LabMixingController : public MasterBehaviour {
  ENGINE_OBJECT(LabMixingController, MasterBehaviour)

 public:
  engine::Handle<LabFluidHubAsset> labFluidHub;
  engine::Handle<MixingValues> mixingValues;
  std::int32_t nrTransformations = 0;

  template <class V>
  void Visit(V& v) {
    v("labFluidHub", labFluidHub);
    v("mixingValues", mixingValues);
  }

  void Setup() override;

  LabMixResult GetLabMixResult(const LabMix& mix) const;
  static float GetStrength(const LabMix& mix, std::int32_t fluidBitMask);
  void PrepareMixResultOnMonster(const LabMix& mix);
  void ApplyMixResultOnMonster();
  void ApplyResultOnMonster(const LabMixResult& result, std::int32_t randomSeed, bool animate);
  void ApplyAnimationSetOnMonster(const LabMix& mix);
  void LoadMixOnMonster(const LabMix& mix);
  int GetPendingTransformations() const { return static_cast<int>(_mixWaitList.size()); }
  const LabMix& GetLastAppliedMix() const { return _lastAppliedMix; }
  const LabMixResult& debugResult() const { return _debugResult; }
  // The hit and reaction chosen for the last shot potion, for the monster's animator.
  const LabMixAnimationModification& shotAnimation() const { return _shotAnimation; }
  // Scene testing aids; the game itself never calls them.
  void ApplyMix(const LabFluidSpecialMixData& data);
  void ApplyDebug();

  // The colour set a render part gives (drawing once for a random value); `current` otherwise.
  static int ChooseColorSet(const LabMixRenderModification& render, int current, engine::SeededRandom& rand);
  // The texture a render part names, with the random marker drawn from the pool; `keep` false
  // when the part names no texture at all.
  static engine::Texture* ChooseTexture(const LabMixRenderModification& render, const MixingValues* values,
                                        engine::SeededRandom& rand, bool& keep);
  static LabMonsterBlendShapeEnum ChooseHeadShape(std::int32_t headBlendShapes, engine::SeededRandom& rand);

 private:
  void CheckAchievements(const LabMix& mix) const;
  void RoomEffects();
  void CountTransformation();
  void FlashColorSet(int colorSet);

  engine::Handle<LabMonster> _labMonster;
  engine::Handle<LabLightingController> _labLighting;
  ApplicationDataManager* _applicationDataManager = nullptr;
  std::int32_t _allIngredientsMix1 = 0;
  std::int32_t _allIngredientsMix2 = 0;
  std::deque<LabMix> _mixWaitList;
  std::optional<LabMix> _monsterMixResultToChangeTo;
  LabMix _lastAppliedMix;
  LabMixResult _debugResult;
  LabMixAnimationModification _shotAnimation;
};

}  // namespace zanthe
