// The mixing flask as a liquid container: inflow, removal, the liquid body, the opening tests,
// the overfill reaction, and what an item entering it sets off on the table.
#include "engine/particles/particle_system.h"
#include "tests/rooms/laboratory/laboratory_scene.h"
#include "tests/support/math_expect.h"

using namespace zanthe;
using engine::Vector3;
using T = LabFluidComponentType;

namespace {

using FlaskTest = lab_test::LaboratoryScene;

Liquid Coloured(const engine::Color& c) {
  Liquid l;
  l.color = c;
  return l;
}

// The flow rate and the limit are checked on one queue. A removal between the two requests shows
// that the queue survives a change of level.
TEST_F(FlaskTest, QueuedLiquidFlowsInAtTwoUnitsASecondAndNeverPastTheFreeSpace) {
  flask->Fill(0.9f, nullptr, nullptr);
  flask->AnimatedFill(0.5f, Coloured(engine::Color(1, 0, 0, 1)));
  EXPECT_NEAR(flask->queuedLiquid(), 0.1f, 1e-5f) << "only the free space is queued";
  // Emptying removes liquid but leaves the queue alone: the 0.1 still waits, so the next 0.5 makes
  // 0.6, which fits the free space of a whole flask.
  flask->Empty(0.9f, DisappearDirectionEnum::None);
  flask->AnimatedFill(0.5f, Coloured(engine::Color(1, 0, 0, 1)));
  EXPECT_NEAR(flask->queuedLiquid(), 0.6f, 1e-5f) << "the queue grows by the amount, up to the free space";
  // All six frames must carry liquid to reach 0.2, so the block that a removal puts on CanBeFilled
  // does not hold back liquid already queued.
  Frames(6);  // 0.1 s: 0.2 units
  EXPECT_NEAR(flask->liquidLevel(), 0.2f, 1e-3f);
  // The remaining 0.4 needs 0.2 s at this rate. The spare time proves that the flow stops at the
  // queued amount and leaves exactly zero behind.
  Seconds(0.5f);
  EXPECT_NEAR(flask->liquidLevel(), 0.6f, 1e-4f);
  EXPECT_EQ(flask->queuedLiquid(), 0.0f);
}

TEST_F(FlaskTest, AfterAnyRemovalTheFlaskCannotBeFilledForThreeFrames) {
  flask->Fill(0.5f, nullptr, nullptr);
  EXPECT_TRUE(flask->CanBeFilled());
  // The amount is tiny on purpose: the block depends on a removal having happened, not on its
  // size.
  flask->Empty(0.01f, DisappearDirectionEnum::None);
  for (int frame = 1; frame <= 3; ++frame) {
    Frames(1);
    EXPECT_FALSE(flask->CanBeFilled()) << frame;
  }
  // The fourth frame without another removal lifts the block. Removing again in the meantime would
  // be expected to start the wait anew, which is how a steady drain keeps a flask closed.
  Frames(1);
  EXPECT_TRUE(flask->CanBeFilled());
}

TEST_F(FlaskTest, TheLiquidBodyNarrowsOnlyInTheLastTenthAndRisesBetweenItsMarks) {
  engine::Transform* body = flask->liquidRenderer->transform();
  const float fullWidth = body->localScale().x;  // no liquid yet: nothing shows
  EXPECT_EQ(fullWidth, 0.0f);
  struct Case {
    float level, width;
  };
  // The width is 0.8 times level / 0.1, capped at 0.8: level 0.05 gives 0.4, and from 0.1 upwards
  // it stays at 0.8.
  for (const Case& c : {Case{0.05f, 0.4f}, Case{0.1f, 0.8f}, Case{0.6f, 0.8f}, Case{1.0f, 0.8f}}) {
    // Asking for more than the flask holds must stop at zero, or the next Fill would not land on
    // the level of its case. Fill itself works straight after a removal, unlike what CanBeFilled
    // reports.
    flask->Empty(1.0f, DisappearDirectionEnum::None);
    flask->Fill(c.level, nullptr, nullptr);
    Frames(1);
    EXPECT_NEAR(body->localScale().x, c.width, 1e-4f) << c.level;
    EXPECT_NEAR(body->localScale().y, 0.9f, 1e-4f) << "the height is never scaled";
    // The level serves directly as the Lerp factor because the capacity is 1; with another
    // capacity it would first have to be divided by it.
    const Vector3 expected = Vector3::Lerp(flask->minLiquidAmount->position(), flask->maxLiquidAmount->position(), c.level);
    testing_support::ExpectNear(body->position(), expected, 1e-4f);
  }
}

TEST_F(FlaskTest, CombiningMovesTheColourByTenTimesTheShareAdded) {
  const engine::Color start = flask->liquid.color;
  // This fill passes no liquid, so it raises the level and leaves the start colour for the red to
  // mix with.
  flask->Fill(0.02f, nullptr, nullptr);
  const Liquid red = Coloured(engine::Color(1, 0, 0, 1));
  // The share is taken of the capacity, not of the 0.07 now in the flask. Measured against the
  // contents it would be about 0.7, and ten times that would turn the liquid fully red.
  flask->Fill(0.05f, &red, nullptr);
  // half-way from the start colour to red: 0.05 of a capacity of 1, times 10
  EXPECT_NEAR(flask->liquid.color.g, start.g * 0.5f, 1e-4f);
  EXPECT_NEAR(flask->liquid.color.r, start.r + (1.0f - start.r) * 0.5f, 1e-4f);
}

TEST_F(FlaskTest, AnOpeningOverTheFlaskFillsOnlyWhenItPointsDown) {
  engine::GameObject* probe = engine::GameObject::Create("probe");
  FlaskOpening other;
  other.openingTransform = probe->transform();
  const Vector3 opening = flask->opening.position();
  // Being over the opening depends on position alone; filling needs that and a downward direction
  // as well, so the two answers are kept apart.
  struct Case {
    Vector3 offset;
    Vector3 up;
    bool over, filling;
  };
  const Case cases[] = {
      {{0.1f, 0.5f, 0.1f}, {0, -1, 0}, true, true},
      {{0.1f, 0.5f, 0.1f}, {0, 1, 0}, true, false},     // right side up
      {{0.1f, 0.5f, 0.1f}, {1, 0.2f, 0}, true, false},  // on its side, tipped up
      {{0.5f, 0.5f, 0.0f}, {0, -1, 0}, false, false},   // beside the opening
      {{0.0f, -0.2f, 0.0f}, {0, -1, 0}, false, false},  // below it
  };
  for (const Case& c : cases) {
    // Offsets count from the flask's own opening, so the cases hold wherever the level places the
    // flask.
    probe->transform()->SetPosition(opening + c.offset);
    probe->transform()->SetUp(c.up);
    EXPECT_EQ(flask->IsOverOpening(other, 1.0f), c.over) << c.offset.x << " " << c.offset.y;
    EXPECT_EQ(flask->IsInFillingPosition(other), c.filling) << c.up.x << " " << c.up.y;
  }
}

TEST_F(FlaskTest, EachItemShakesTheDispensersAndPlaysTheReactionsItsFlagsName) {
  LabFlaskReactionController* reactions = lab->flaskReactionController.Get();
  ASSERT_NE(reactions, nullptr);
  EXPECT_EQ(reactions, lab->labFlaskReactionController.Get()) << "one controller under both names";
  // Three particle records, as an editor would author them.
  struct Record {
    const char* name;
    LabFlaskParticleReaction flags;
  };
  std::vector<engine::ParticleSystem*> systems;
  for (const Record& r : {Record{"fizz", LabFlaskParticleReaction::Fizz}, Record{"all", LabFlaskParticleReaction::All},
                          Record{"puff", LabFlaskParticleReaction::PuffSmall}}) {
    engine::ParticleSystem* system = engine::GameObject::Create(r.name)->AddComponent<engine::ParticleSystem>();
    // Stopped and cleared, a system can be playing later only because the reaction started it.
    system->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    LabFlaskParticleSystem record;
    record.name = r.name;
    record.reactionType = r.flags;
    record.particleSystem = system;
    reactions->particleController->flaskParticles.push_back(record);
    systems.push_back(system);
  }
  // The vials are collected before the item goes in, and the count is asserted so that the shake
  // check at the end cannot pass on an empty list.
  std::vector<Vial*> held;
  for (VialSpawner* spawner : runtime.FindObjectsOfType<VialSpawner>()) {
    ASSERT_NE(spawner->vial.Get(), nullptr);
    held.push_back(spawner->vial.Get());
  }
  ASSERT_EQ(held.size(), 2u);
  const int before = reactions->reactionsPlayed();

  FlaskEffectReaction reaction;
  reaction.flaskParticleReaction =
      static_cast<LabFlaskParticleReaction>(static_cast<int>(LabFlaskParticleReaction::Fizz) | static_cast<int>(LabFlaskParticleReaction::PuffSmall));
  // No frame runs between this call and the checks, so MixItem must start the particles and shake
  // the table before it returns.
  flask->MixItem(LabMixItem(T::Salt, reaction));
  // The counter goes up once per reaction, not once per particle system: this one starts two
  // systems and still counts as one.
  EXPECT_EQ(reactions->reactionsPlayed(), before + 1);
  EXPECT_TRUE(systems[0]->isPlaying());
  EXPECT_FALSE(systems[1]->isPlaying()) << "All answers only reactions that carry All";
  EXPECT_TRUE(systems[2]->isPlaying());
  for (Vial* v : held) EXPECT_GT(v->rigidbody()->angularVelocity().Magnitude(), 0.0f) << "the table shook";
}

TEST_F(FlaskTest, TheFifthItemAndEveryLaterOnePlayTheOverfillReaction) {
  LabFlaskReactionController* reactions = lab->flaskReactionController.Get();
  std::vector<int> played;
  for (int i = 1; i <= 7; ++i) {
    // The count is taken afresh for each item, so every entry holds only what that item set off.
    const int before = reactions->reactionsPlayed();
    flask->MixItem(LabMixItem(T::Cyan));
    played.push_back(reactions->reactionsPlayed() - before);  // 1: the item's own, 2: and the overfill
  }
  EXPECT_EQ(played, (std::vector<int>{1, 1, 1, 1, 2, 2, 2}));
  // Items six and seven still react, but the mix stays at five entries.
  EXPECT_EQ(flask->labMix.mix.size(), 5u);
}

TEST(LabTableArea, DispensersShakeLessAlongTheTable) {
  struct Case {
    int count;
    std::vector<float> shares;
  };
  // The shares fall evenly from 1 to 0.2, as 1 - 0.8 * i / (count - 1): with three dispensers the
  // middle one gets 1 - 0.4 = 0.6. A single dispenser would make that divisor zero, so it has to
  // get the full share by itself.
  for (const Case& c : {Case{2, {1.0f, 0.2f}}, Case{3, {1.0f, 0.6f, 0.2f}}, Case{1, {1.0f}}}) {
    for (int i = 0; i < c.count; ++i) {
      EXPECT_NEAR(LabTableAreaController::ShareOf(i, c.count), c.shares[static_cast<std::size_t>(i)], 1e-6f) << c.count << " " << i;
    }
  }
}

TEST_F(FlaskTest, RenderersOfOneSharedMaterialShareOneReactionInstance) {
  engine::GameObject* g = engine::GameObject::Create("reactions");
  auto* reactions = g->AddComponent<LabFlaskReactionController>();
  engine::Material shared(nullptr);
  engine::Material other(nullptr);
  LabFlaskReactionController::MaterialInfo info;
  info.materialType = LabFlaskReactionController::MaterialType::Flask;
  info.sharedMaterial = &shared;
  // The info must be listed before GetMaterial is asked, since only a material named here is
  // swapped for an instance.
  reactions->materialInfos.push_back(info);
  // The first request yields the instance and the second must return the same one; a new copy per
  // call would leave some renderers out of later tints.
  engine::Material* first = reactions->GetMaterial(&shared);
  EXPECT_NE(first, &shared);
  EXPECT_EQ(reactions->GetMaterial(&shared), first);
  EXPECT_EQ(reactions->GetMaterial(&other), &other) << "a material no info names stays itself";
  reactions->SetColor(engine::Shader::PropertyToID("_Color"), engine::Color(1, 0, 0, 1), LabFlaskReactionController::MaterialType::Flask);
  EXPECT_EQ(first->GetColor("_Color"), engine::Color(1, 0, 0, 1)) << "one tint reaches every renderer using it";
  engine::Object::Destroy(g);
}

}  // namespace

namespace {

TEST_F(FlaskTest, AnItemTintsTheTableLightingWithItsReactionColour) {
  engine::Renderer* table = Named<engine::Renderer>("Workbench");
  ASSERT_NE(table, nullptr);
  const engine::Color before = table->sharedMaterial()->GetColor("_TintColor");
  FlaskEffectReaction reaction;
  reaction.color = engine::Color(1, 0, 0, 1);
  flask->MixItem(LabMixItem(T::Salt, reaction));
  // The glow is read early, after about 0.1 s, while it is still strong enough to measure.
  Frames(6);
  const engine::Color during = table->sharedMaterial()->GetColor("_TintColor");
  EXPECT_GT(during.r, before.r + 0.1f);
  // The reaction colour has no green and the table's green does not move, so the colour is added
  // to the tint. A blend towards red would pull green down.
  EXPECT_NEAR(during.g, before.g, 1e-5f);
  Seconds(1.5f);
  EXPECT_NEAR(table->sharedMaterial()->GetColor("_TintColor").r, before.r, 1e-3f) << "the glow fades again";
}

}  // namespace
