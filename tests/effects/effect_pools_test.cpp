/*
 * Checks how pools of particle and trail effects are built, found by name and handed out in turn.
 * Each test fills a group's list of pool entries from templates made in memory, wakes the group
 * and runs one frame before it looks at the pools. From there it fetches an entry by name, plays
 * it or takes a trail, and inspects the copies directly. Refused or incomplete entries show up as
 * lines in the fixture's errors list, so several tests count those lines as well as the copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/particle_effect_group.h"
#include "effects/trail_effect_group.h"
#include "engine/math/quaternion.h"
#include "tests/effects/effects_fixture.h"
#include "tests/support/math_expect.h"

namespace effects_test {
namespace {

using zanthe::ParticleEffectGroup;
using zanthe::ParticleEffectPooled;
using zanthe::TrailEffectGroup;
using zanthe::TrailEffectPooled;
using zanthe::TrailReferences;
using testing_support::ExpectNear;

class EffectPools : public EffectsTest {
 protected:
  // The quarter turn about y differs from the 45 degrees about z that Group gives its object, so a
  // copy that took on the group's rotation can be told from one that kept the template's. The
  // renderer's material is what the sharing test compares against.
  engine::Template* Spark() {
    engine::Json object = SystemObject("Spark");
    object["rotation"] = {{"euler", {0, 90, 0}}};
    object["components"].push_back({{"type", "ParticleSystemRenderer"}, {"materials", {"materials/toy_blue.mat.json"}}});
    return MakeTemplate(object);
  }
  // With no minimum vertex distance even small moves can add points, and 0.75 s outlasts the four
  // frames (0.25 s) that the trail test runs, so its points have not expired when they are
  // counted.
  engine::Template* Streak() {
    return MakeTemplate({{"id", 1},
                         {"name", "Streak"},
                         {"components", {{{"type", "TrailRenderer"}, {"time", 0.75}, {"minVertexDistance", 0.0}}}}});
  }

  // A group on a turned object, initialised at its start.
  ParticleEffectGroup* Group(std::vector<ParticleEffectPooled> effects) {
    engine::GameObject* g = engine::GameObject::Create("Effects");
    g->transform()->SetPositionAndRotation({0, 5, 0}, engine::Quaternion::Euler({0, 0, 45}));
    // Kept inactive until the list is filled, so that waking the component already finds its
    // effects.
    g->SetActive(false);
    auto* group = g->AddComponent<ParticleEffectGroup>();
    group->particleEffects = std::move(effects);
    g->SetActive(true);
    Frame();
    return group;
  }
  // The entry holds a plain pointer to its template. The fixture owns the template and keeps it
  // for the whole test, so the entry can be copied into the group freely.
  ParticleEffectPooled Effect(const std::string& name, int pool) {
    ParticleEffectPooled e;
    e.effectName = name;
    e.particleReference = Spark();
    e.poolAmount = pool;
    return e;
  }
  TrailEffectGroup* Trails(int pool) {
    engine::GameObject* g = engine::GameObject::Create("Trails");
    // Same order as in Group: the entry must be in the list before the object wakes.
    g->SetActive(false);
    auto* group = g->AddComponent<TrailEffectGroup>();
    TrailEffectPooled e;
    e.effectName = "Swoosh";
    e.trailReference = Streak();
    e.poolAmount = pool;
    group->trailEffects.push_back(e);
    g->SetActive(true);
    Frame();
    return group;
  }
};

TEST_F(EffectPools, EffectsAreFoundByNameInAnyCase) {
  ParticleEffectGroup* group = Group({Effect("PotionHit", 5), Effect("Splash", 2)});
  ParticleEffectPooled* entry = group->GetEffect("PotionHit");
  ASSERT_NE(entry, nullptr);
  for (const char* spelling : {"potionhit", "POTIONHIT", "pOtIoNhIt"}) EXPECT_EQ(group->GetEffect(spelling), entry) << spelling;
  // Comparing addresses shows that the lookup returns the group's own entry and not a copy of it.
  EXPECT_EQ(group->GetEffect("splash"), &group->particleEffects[1]);
  // A prefix is no match. A miss gives null and logs nothing, which the empty error list confirms.
  EXPECT_EQ(group->GetEffect("Potion"), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(EffectPools, CopiesAreMadeOnceUnderTheGroupAtTheTemplatesRotation) {
  ParticleEffectGroup* group = Group({Effect("PotionHit", 5)});
  const auto& pool = group->GetEffect("potionhit")->pool();
  ASSERT_EQ(pool.size(), 5u);
  EXPECT_EQ(group->transform()->childCount(), 5);
  for (const auto& copy : pool) {
    ASSERT_NE(copy.particleSystem.Get(), nullptr);
    EXPECT_TRUE(copy.transform->parent() == group->transform());
    // This is the world rotation, under a parent turned by 45 degrees, so parenting a copy must
    // not turn it.
    EXPECT_LT(engine::Quaternion::Angle(copy.transform->rotation(), engine::Quaternion::Euler({0, 90, 0})), 0.01f);
  }
  // Later frames must not build the pool again or let it grow.
  Frames(10);
  EXPECT_EQ(group->transform()->childCount(), 5);
}

TEST_F(EffectPools, TheSixthPlayReusesTheFirstCopyAtTheNewPosition) {
  ParticleEffectPooled* effect = Group({Effect("PotionHit", 5)})->GetEffect("PotionHit");
  // Play number i uses copy i, which leaves all five busy and brings the index back to 0.
  for (int i = 0; i < 5; ++i) effect->Play({static_cast<float>(i), 0, 0});
  Frame();
  const auto& pool = effect->pool();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(pool[i].particleSystem->isPlaying()) << i;
  effect->Play({9, 1, 2});
  ExpectNear(pool[0].transform->position(), {9, 1, 2}, 1e-4f);
  ExpectNear(pool[1].transform->position(), {1, 0, 0}, 1e-4f);
  // The index names the copy the next play will take: copy 0 has just been used again, so it is 1.
  EXPECT_EQ(effect->poolIndex(), 1);
}

TEST_F(EffectPools, EveryCopyOfAnEffectSharesOneMaterial) {
  ParticleEffectPooled* effect = Group({Effect("PotionHit", 3)})->GetEffect("PotionHit");
  const auto& pool = effect->pool();
  // Read before GetMaterial is called, because that call replaces the material on the copies'
  // renderers.
  engine::Material* authored = pool[0].psRenderer->sharedMaterial();
  ASSERT_NE(authored, nullptr);
  engine::Material* shared = effect->GetMaterial();
  ASSERT_NE(shared, nullptr);
  EXPECT_NE(shared, authored);  // a copy of its own, to tint without touching the asset
  for (const auto& copy : pool) EXPECT_EQ(copy.psRenderer->sharedMaterial(), shared);
  // Asking again returns the same material, so a tint set through an earlier pointer still
  // applies.
  EXPECT_EQ(effect->GetMaterial(), shared);
  EXPECT_EQ(pool[2].psRenderer->sharedMaterial(), shared);
}

TEST_F(EffectPools, APoolOfNoCopiesIsRefusedWithOneLineAndKeepsOne) {
  ParticleEffectPooled* effect = Group({Effect("Empty", 0)})->GetEffect("empty");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'Empty'"), std::string::npos);
  ASSERT_EQ(effect->pool().size(), 1u);
  // With one copy the index wraps after each play, so the second play moves the copy the first one
  // used.
  effect->Play({1, 0, 0});
  effect->Play({2, 0, 0});
  ExpectNear(effect->pool()[0].transform->position(), {2, 0, 0}, 1e-4f);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(EffectPools, NamesThatDifferOnlyInCaseKeepTheFirst) {
  ParticleEffectGroup* group = Group({Effect("Splash", 2), Effect("SPLASH", 3)});
  EXPECT_EQ(group->GetEffect("splash"), &group->particleEffects[0]);
  // Two copies, not five: the refused entry builds none of its three.
  EXPECT_EQ(group->transform()->childCount(), 2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'SPLASH'"), std::string::npos);
}

TEST_F(EffectPools, GetNextTakesATrailFromItsHolderAndClearsIt) {
  TrailEffectPooled* effect = Trails(2)->GetEffect("swoosh");
  ASSERT_NE(effect, nullptr);
  engine::GameObject* first = engine::GameObject::Create("first");
  engine::GameObject* second = engine::GameObject::Create("second");
  engine::GameObject* third = engine::GameObject::Create("third");
  // Away from the origin, so a zero local position proves the trail was moved to its new holder.
  third->transform()->SetPosition({4, 0, 0});
  TrailReferences* a = effect->GetNext(first->transform());
  effect->GetNext(second->transform());
  for (int i = 1; i <= 4; ++i) {
    first->transform()->SetPosition({0, static_cast<float>(i), 0});
    Frame();
  }
  ASSERT_GE(a->trailRenderer->positionCount(), 4);

  // Both trails are in use, so the third request wraps round to the first. Its old points have to
  // go, or the streak would stretch from the old holder to the new one.
  TrailReferences* stolen = effect->GetNext(third->transform());
  EXPECT_EQ(stolen, a);
  EXPECT_EQ(first->transform()->childCount(), 0);
  EXPECT_TRUE(stolen->transform->parent() == third->transform());
  EXPECT_EQ(stolen->transform->localPosition(), engine::Vector3::Zero());
  EXPECT_EQ(stolen->trailRenderer->positionCount(), 0);
  EXPECT_TRUE(stolen->gameObject->activeSelf());
}

// Stop works by setting the trail's time to zero, so the authored 0.75 must be remembered for the
// next use. A null holder is accepted here.
TEST_F(EffectPools, AStoppedTrailGetsItsTimeBack) {
  TrailReferences* trail = Trails(1)->GetEffect("Swoosh")->GetNext(nullptr);
  trail->Stop();
  EXPECT_FLOAT_EQ(trail->trailRenderer->time, 0.0f);
  trail->RestoreInitTime();
  EXPECT_FLOAT_EQ(trail->trailRenderer->time, 0.75f);
}

TEST_F(EffectPools, AnEffectWithoutATemplateSaysSoAndPlaysNothing) {
  ParticleEffectPooled blank;
  blank.effectName = "Blank";
  ParticleEffectPooled* effect = Group({blank})->GetEffect("blank");
  ASSERT_EQ(errors.size(), 1u);
  // The error was logged at start. Playing must then simply do nothing, with no copy to move.
  effect->Play({1, 2, 3});
  EXPECT_EQ(effect->GetMaterial(), nullptr);
}

}  // namespace
}  // namespace effects_test
