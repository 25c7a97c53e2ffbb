/*
 * Builds particle prefabs from JSON, wraps them in a StrengthBasedParticleSystem that holds only
 * settings, and plays the live copy that CreateInstance returns. A strength goes in through Play
 * or Emit, is turned into factors by the four curves, and the results are read back from the
 * engine's own particle systems. The live object's particleSystems() list runs parallel to the
 * configurations, so index i in one is index i in the other. Settings such as curves and colours
 * are filled in before CreateInstance, because the tests play the instance and not the template.
 */
#include "effects/strength_based_particle_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/effects/effects_fixture.h"
#include "tests/support/math_expect.h"

namespace effects_test {
namespace {

using testing_support::ExpectNear;
using zanthe::ParticleSystemConfiguration;
using zanthe::StrengthBasedParticleSystem;

class StrengthBased : public EffectsTest {
 protected:
  // Authored at 10 a second, speed 3, size 2, radius 0.5.
  engine::Template* Burst(const std::string& name, engine::Json extra = engine::Json::object()) {
    // playOnAwake is off so that the particles counted in the tests come only from their own Play
    // and Emit calls.
    engine::Json object = SystemObject(name, {{"emission", {{"rateOverTime", 10}}},
                                              {"main", {{"playOnAwake", false}, {"startSpeed", 3}, {"startSize", 2}}},
                                              {"shape", {{"radius", 0.5}}}});
    // The true asks for nested objects to be merged instead of replaced, so extra can change one
    // key inside "main" and leave its neighbours alone. On a clash the value from extra wins.
    object.update(extra, true);
    return MakeTemplate(object);
  }
  static ParticleSystemConfiguration Config(engine::Template* prefab) {
    ParticleSystemConfiguration c;
    c.particleSystemPrefab = prefab;
    return c;
  }
  // The strength curves are left empty here, which means no scaling; a test that wants scaling
  // sets them on the result before creating an instance.
  StrengthBasedParticleSystem Template(std::vector<ParticleSystemConfiguration> configs) {
    StrengthBasedParticleSystem t;
    t.particleConfigurations = std::move(configs);
    return t;
  }
  // Index i must belong to a configuration that has a prefab: the entry of one without is null and
  // would be dereferenced here. An index past the end throws from at().
  static engine::ParticleSystem* System(const StrengthBasedParticleSystem& s, std::size_t i) {
    return s.particleSystems().at(i)->particleSystem.Get();
  }
};

TEST_F(StrengthBased, AnInstanceIsParkedBelowTheWorldWithOneSystemPerConfiguration) {
  // The template is a temporary that is gone after this statement, so the checks below also show
  // that the instance does not lean on it.
  StrengthBasedParticleSystem live = Template({Config(Burst("a")), Config(Burst("b"))}).CreateInstance("", false);
  ASSERT_TRUE(live.transform);
  EXPECT_EQ(live.transform->gameObject()->name(), "StrengthBasedParticleSystem");
  EXPECT_EQ(live.transform->position(), engine::Vector3(0, -42, 0));
  ASSERT_EQ(live.particleSystems().size(), 2u);
  EXPECT_EQ(System(live, 0)->gameObject()->name(), "a");
  EXPECT_TRUE(System(live, 1)->transform()->parent() == live.transform.Get());
  EXPECT_EQ(System(live, 1)->transform()->position(), engine::Vector3(0, -42, 0));
  EXPECT_EQ(Template({}).CreateInstance("Splash", false).transform->gameObject()->name(), "Splash");
}

// Play emits one second's worth of the authored rate at once, so a rate of 10 gives 10 particles.
// With no keys in the curves even strength 0 must not scale that down.
TEST_F(StrengthBased, EmptyCurvesPlayTheAuthoredAmountsWhateverTheStrength) {
  StrengthBasedParticleSystem live = Template({Config(Burst("a"))}).CreateInstance("fx", false);
  engine::ParticleSystem* system = System(live, 0);
  for (float strength : {0.0f, 0.3f, 7.0f}) {
    SCOPED_TRACE(strength);
    // Clearing first makes the count that of this round's Play alone, not a sum over the strengths
    // tried before.
    system->Clear();
    live.Play(strength);
    EXPECT_EQ(system->particleCount(), 10);
    EXPECT_FLOAT_EQ(system->main.startSpeed.constant, 3.0f);
    EXPECT_FLOAT_EQ(system->main.startSize.constant, 2.0f);
    EXPECT_FLOAT_EQ(system->shape.radius, 0.5f);
  }
}

TEST_F(StrengthBased, TheCurvesScaleTheBurstAndTheParticles) {
  StrengthBasedParticleSystem t = Template({Config(Burst("a"))});
  // Both tangents match the slope from (0, 0) to (1, 0.5), so the curve is a straight line.
  // Strength 1 reads 0.5 from it, and 10 particles become 5.
  t.strengthToRateModifier = engine::AnimationCurve{engine::Keyframe(0.0f, 0.0f, 0.5f, 0.5f), engine::Keyframe(1.0f, 0.5f, 0.5f, 0.5f)};
  // A curve with one key is constant, so these three factors hold at any strength: speed 3 * 2 =
  // 6, size 2 * 0.25 = 0.5 and radius 0.5 * 4 = 2.
  t.strengthToSpeedModifier = engine::AnimationCurve{engine::Keyframe(0.0f, 2.0f)};
  t.strengthToSizeModifier = engine::AnimationCurve{engine::Keyframe(0.0f, 0.25f)};
  t.strengthToShapeSizeModifier = engine::AnimationCurve{engine::Keyframe(0.0f, 4.0f)};
  StrengthBasedParticleSystem live = t.CreateInstance("fx", false);
  live.Play(1.0f);
  engine::ParticleSystem* system = System(live, 0);
  EXPECT_EQ(system->particleCount(), 5);
  EXPECT_FLOAT_EQ(system->main.startSpeed.constant, 6.0f);
  EXPECT_FLOAT_EQ(system->main.startSize.constant, 0.5f);
  EXPECT_FLOAT_EQ(system->shape.radius, 2.0f);
}

TEST_F(StrengthBased, ASecondSetupBuildsNothing) {
  StrengthBasedParticleSystem live = Template({Config(Burst("a"))}).CreateInstance("fx", false);
  // This is a copy, so a list rebuilt by the second Setup would differ from it.
  const auto before = live.particleSystems();
  engine::Transform* root = live.transform.Get();
  // CreateInstance has already set the object up. Running Setup again must ignore the new name and
  // add no second child under the root.
  live.Setup("again", false);
  EXPECT_EQ(live.transform.Get(), root);
  EXPECT_EQ(root->gameObject()->name(), "fx");
  EXPECT_EQ(root->childCount(), 1);
  EXPECT_EQ(live.particleSystems(), before);
}

TEST_F(StrengthBased, APivotChildLandsOnTheRoot) {
  // The pivot sits 1 above its system. To bring the pivot to the root at y = -42, the system
  // itself has to go down to -43.
  engine::Json pivot = {{"children", {{{"id", 2}, {"name", "pivot"}, {"position", {0, 1, 0}}}}}};
  StrengthBasedParticleSystem live = Template({Config(Burst("a", pivot))}).CreateInstance("fx", false);
  engine::ParticleSystem* system = System(live, 0);
  ExpectNear(system->transform()->Find("pivot")->position(), live.transform->position());
  ExpectNear(system->transform()->position(), {0, -43, 0});
}

TEST_F(StrengthBased, ThePrefabsLocalPoseCanBeKept) {
  engine::Json pose = {{"position", {1, 2, 3}}, {"scale", {2, 2, 2}}};
  // With true the prefab's own position and scale survive below the root, so the world height is
  // -42 + 2 = -40. With false the system is moved onto the root instead.
  StrengthBasedParticleSystem live = Template({Config(Burst("a", pose))}).CreateInstance("fx", true);
  engine::Transform* t = System(live, 0)->transform();
  ExpectNear(t->localPosition(), {1, 2, 3});
  ExpectNear(t->localScale(), {2, 2, 2});
  ExpectNear(t->position(), {1, -40, 3});
}

TEST_F(StrengthBased, SetRotationTurnsAtMostTheSystemsThereAre) {
  const engine::Quaternion top = engine::Quaternion::Euler({0, 0, 90});
  // The counts cover none, some, and more than the two systems there are; 5 must turn both and not
  // run past the end of the list.
  for (int count : {0, 1, 5}) {
    SCOPED_TRACE(count);
    StrengthBasedParticleSystem live = Template({Config(Burst("a")), Config(Burst("b"))}).CreateInstance("fx", false);
    live.SetRotation(top, engine::Quaternion::Identity(), count);
    for (int i = 0; i < 2; ++i) {
      const bool turned = engine::Quaternion::Angle(System(live, i)->transform()->rotation(), top) < 0.01f;
      EXPECT_EQ(turned, i < count) << i;
    }
  }
}

TEST_F(StrengthBased, APositionedPlayMovesClearsAndBursts) {
  StrengthBasedParticleSystem live = Template({Config(Burst("a"))}).CreateInstance("fx", false);
  live.Play(1.0f);
  // The first Play leaves 10 particles behind. The positioned one has to clear them before its
  // burst, or the count would be 20.
  live.Play({3, 0, 1}, engine::Quaternion::Identity(), 1.0f);
  engine::ParticleSystem* system = System(live, 0);
  EXPECT_EQ(system->particleCount(), 10);
  EXPECT_EQ(live.transform->position(), engine::Vector3(3, 0, 1));
  EXPECT_EQ(system->transform()->position(), engine::Vector3(3, 0, 1));
}

TEST_F(StrengthBased, EmitKeepsAStreamAtEachSystemsRate) {
  StrengthBasedParticleSystem live = Template({Config(Burst("a"))}).CreateInstance("fx", false);
  for (int frame = 0; frame < 16; ++frame) {
    // Time has to move on before each Emit, because the stream is paced by the time since the last
    // particle: a rate of 10 means one per 1/10 s, however often Emit is called.
    Frame();
    live.Emit({0, 1, 0}, engine::Quaternion::Identity(), 1.0f);
  }
  EXPECT_EQ(System(live, 0)->particleCount(), 8);  // more than 1/10 s apart: every other frame
}

TEST_F(StrengthBased, ColoursBlendAtSetUpAndSetStartColorReplacesThem) {
  ParticleSystemConfiguration tinted = Config(Burst("a"));
  tinted.customStartColor = engine::Color::Black();
  // The blend goes a quarter of the way from white to black: 1 + (0 - 1) * 0.25 = 0.75. The second
  // configuration has no custom colour and stays at 1.
  tinted.colorBlendAmount = 0.25f;
  StrengthBasedParticleSystem live = Template({tinted, Config(Burst("b"))}).CreateInstance("fx", false);
  EXPECT_FLOAT_EQ(System(live, 0)->main.startColor.CurrentValue().r, 0.75f);
  EXPECT_FLOAT_EQ(System(live, 1)->main.startColor.CurrentValue().r, 1.0f);
  live.SetStartColor(engine::Color::Red());
  // Green is the telling channel: red was already 1 before the call, while green has to drop from
  // 1 to 0.
  EXPECT_FLOAT_EQ(System(live, 1)->main.startColor.CurrentValue().g, 0.0f);
  EXPECT_FLOAT_EQ(System(live, 1)->main.startColor.CurrentValue().r, 1.0f);
}

TEST_F(StrengthBased, AConfigurationWithoutASystemIsReportedAndSkipped) {
  ParticleSystemConfiguration empty;
  StrengthBasedParticleSystem live = Template({empty, Config(Burst("b"))}).CreateInstance("fx", false);
  ASSERT_EQ(errors.size(), 1u);
  ASSERT_EQ(live.particleSystems().size(), 2u);
  // The failed configuration keeps a null entry, so later systems stay at the index of their
  // configuration.
  EXPECT_EQ(live.particleSystems()[0], nullptr);
  // These three calls walk the whole list and must step over the null entry. The Emit adds nothing
  // to the burst made in the same frame, so the count stays at 10.
  live.Play(1.0f);
  live.Emit(1.0f);
  live.SetRotation(engine::Quaternion::Identity(), engine::Quaternion::Identity(), 2);
  EXPECT_EQ(System(live, 1)->particleCount(), 10);
  EXPECT_FALSE(live.IsPlaying());
}

}  // namespace
}  // namespace effects_test
