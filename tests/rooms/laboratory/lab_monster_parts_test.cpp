// The laboratory monster's mover, look-at, blob shadow and fur in the loaded level: where it
// stands on each camera screen and how it moves between them, what it looks at while the player
// works at the table, its shadow, and the fur pieces spread over its scalp.
#include <string>
#include <vector>

#include "core/camera/camera_target_controller.h"
#include "effects/shadow_manager.h"
#include "engine/object/game_object.h"
#include "rooms/laboratory/lab_ingredient.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster.h"
#include "tests/rooms/laboratory/laboratory_scene.h"

namespace {

using zanthe::LabMonsterMover;
using engine::TouchPhase;
using engine::Vector3;
using Move = LabMonsterMover::AppearAnimationState;
using Kind = zanthe::AppearLocations::AppearLocationEnum;
using Type = zanthe::LabFluidComponentType;

class LabMonsterPartsTest : public lab_test::LaboratoryScene {
 protected:
  LabMonsterPartsTest() {
    monster = lab != nullptr ? lab->labMonster.Get() : nullptr;
    if (monster == nullptr) ADD_FAILURE() << "the laboratory has no monster";
  }

  // The room's two screens, the table screen where the room camera stands and a throwing
  // screen beside it, as a swiping camera on the main camera.
  zanthe::CameraTargetController* AddScreens() {
    engine::Camera* camera = engine::Camera::main();
    auto* screens = camera->gameObject()->AddComponent<zanthe::CameraTargetController>();
    screens->mainCamera = camera;
    const Vector3 at[] = {camera->transform()->position(), camera->transform()->position() + Vector3(4.0f, 0.0f, 2.0f)};
    for (const Vector3& p : at) {
      engine::GameObject* spot = engine::GameObject::Create("Screen");
      spot->transform()->SetPosition(p);
      spot->transform()->SetRotation(camera->transform()->rotation());
      zanthe::CameraTarget target;
      target.transform = spot->transform();
      screens->targets.push_back(target);
    }
    lab->cameraController = screens;
    Frames(5);
    return screens;
  }
  // Frames until the mover is in `state` with a movement over; false after `seconds`.
  bool MoverSettles(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      Frames(1);
      if (monster->monsterMover->appearAnimationState() == Move::None && monster->monsterMover->animationTime() < 0.0f) {
        return true;
      }
    }
    return false;
  }
  Vector3 Position() const { return monster->transform()->position(); }

  zanthe::LabMonster* monster = nullptr;
};

TEST_F(LabMonsterPartsTest, TheFirstMoverUpdatePlacesTheMonsterAtOnceOnATableScreenSpot) {
  ASSERT_NE(monster, nullptr);
  const LabMonsterMover& mover = *monster->monsterMover;
  ASSERT_NE(mover.targetLocation(), nullptr);
  EXPECT_EQ(mover.previousLocation(), nullptr);
  EXPECT_EQ(mover.cameraTarget(), 0);
  EXPECT_EQ(mover.appearAnimationState(), Move::None);
  EXPECT_LT(mover.animationTime(), 0.0f) << "no movement ran";
  EXPECT_TRUE(mover.IsInLocation(Kind::Middle));
  const Vector3 spot = mover.targetLocation()->transform->position();
  EXPECT_NEAR((Position() - spot).Magnitude(), 0.0f, 1e-4f);
  EXPECT_EQ(monster->transform()->localScale(), mover.targetLocation()->scale);
  EXPECT_TRUE(monster->monsterAnimator->animator()->GetBool("IsCameraInTable")) << "a room of one screen";
  EXPECT_FALSE(monster->monsterAnimator->animator()->GetBool("IsMonsterInTable")) << "a middle spot";
}

TEST_F(LabMonsterPartsTest, AScreenChangeSinksTheMonsterAwayAndRaisesItOnASpotOfTheNewScreen) {
  ASSERT_NE(monster, nullptr);
  zanthe::CameraTargetController* screens = AddScreens();
  const LabMonsterMover& mover = *monster->monsterMover;
  const Vector3 start = Position();
  Seconds(2.0f);  // the opening wave is over
  ASSERT_FALSE(monster->monsterAnimator->IsDoingTransformationProcess());
  screens->Next();
  Frames(1);
  EXPECT_EQ(mover.cameraTarget(), 1);
  EXPECT_EQ(mover.appearAnimationState(), Move::Disappearing);
  EXPECT_TRUE(mover.IsInLocation(Kind::Throwing));
  Frames(12);
  EXPECT_LT(Position().y, start.y - 0.5f) << "sinking along the movement axis";
  int guard = 0;
  while (mover.appearAnimationState() == Move::Disappearing && guard++ < 120) Frames(1);
  EXPECT_EQ(mover.appearAnimationState(), Move::Appearing);
  ASSERT_TRUE(MoverSettles(2.0f));
  EXPECT_EQ(mover.animationTime(), -42.0f);
  EXPECT_NEAR((Position() - mover.targetLocation()->computedPosition).Magnitude(), 0.0f, 1e-4f);
  EXPECT_FALSE(monster->monsterAnimator->animator()->GetBool("IsCameraInTable"));
  // And back to the table screen's spot.
  screens->Previous();
  Frames(1);
  EXPECT_EQ(mover.appearAnimationState(), Move::Disappearing);
  ASSERT_TRUE(MoverSettles(3.0f));
  EXPECT_TRUE(mover.IsInLocation(Kind::Middle));
  EXPECT_NEAR((Position() - start).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(LabMonsterPartsTest, LeavingForTheThrowingScreenWhileRisingInTheMiddleSinksFromWhereTheMonsterIs) {
  ASSERT_NE(monster, nullptr);
  zanthe::CameraTargetController* screens = AddScreens();
  const LabMonsterMover& mover = *monster->monsterMover;
  Seconds(2.0f);
  screens->Next();
  ASSERT_TRUE(MoverSettles(0.1f) || MoverSettles(3.0f));
  ASSERT_TRUE(mover.IsInLocation(Kind::Throwing));
  screens->Previous();
  int guard = 0;
  while (mover.appearAnimationState() != Move::Appearing && guard++ < 120) Frames(1);
  Frames(12);  // partly risen in the middle
  ASSERT_EQ(mover.appearAnimationState(), Move::Appearing);
  ASSERT_TRUE(mover.IsInLocation(Kind::Middle));
  const Vector3 risen = Position();
  const Vector3 shown = mover.targetLocation()->computedPosition;
  ASSERT_GT((risen - shown).Magnitude(), 0.5f);
  const float x = monster->camera()->WorldToViewportPoint(monster->GetBounds().min()).x;
  ASSERT_GT(x, 0.15f) << "the monster is in view, not at the screen's side";
  ASSERT_LT(x, 0.85f);
  screens->Next();
  Frames(1);
  EXPECT_EQ(mover.appearAnimationState(), Move::Disappearing);
  EXPECT_TRUE(mover.IsInLocation(Kind::Throwing));
  ASSERT_NE(mover.previousLocation(), nullptr);
  EXPECT_EQ(mover.previousLocation()->appearLocation, Kind::Middle);
  // It goes on from about where it stood: no jump back to the shown spot.
  EXPECT_LT((Position() - risen).Magnitude(), 0.3f);
  Frames(10);
  EXPECT_LT(Position().y, risen.y) << "sinking";
  EXPECT_FALSE(monster->monsterAnimator->animator()->GetBool("CancelAppearingInMiddleScreen"));
}

TEST_F(LabMonsterPartsTest, AScreenChangeDuringAReactionWaitsForTheReactionToEnd) {
  ASSERT_NE(monster, nullptr);
  zanthe::CameraTargetController* screens = AddScreens();
  zanthe::LabMixingController* mixing = lab->mixingController.Get();
  zanthe::LabMix mix;
  mix.Add(Type::Pink);
  Seconds(2.0f);  // the opening wave is over
  mixing->ApplyAnimationSetOnMonster(mix);
  mixing->PrepareMixResultOnMonster(mix);
  Frames(20);
  ASSERT_TRUE(monster->monsterAnimator->IsDoingTransformationProcess());
  screens->Next();
  int waited = 0;
  for (; waited < 600; ++waited) {
    Frames(1);
    if (!monster->monsterAnimator->IsDoingTransformationProcess()) break;
    ASSERT_EQ(monster->monsterMover->cameraTarget(), 0) << "no new spot while the reaction plays";
  }
  EXPECT_GT(waited, 30);
  EXPECT_EQ(monster->monsterMover->cameraTarget(), 1);
  EXPECT_TRUE(monster->monsterMover->IsInLocation(Kind::Throwing));
}

TEST_F(LabMonsterPartsTest, TheMonsterLooksAtTheDraggedIngredientThenAtTheFlaskOnceItIsMixedIn) {
  ASSERT_NE(monster, nullptr);
  zanthe::LabIngredientContainer* jar = Container("Eye");
  ASSERT_NE(jar, nullptr);
  zanthe::LabIngredient* eye = jar->startingPositions.at(0).currentIngredient.Get();
  ASSERT_NE(eye, nullptr);
  const zanthe::LabMonsterLookAt& look = *monster->monsterLookAt;
  EXPECT_FALSE(look.IsLookingAt());
  Touch(0, TouchPhase::Began, eye->transform()->position());
  Frames(1);
  const Vector3 high(0, 2.6f, 8.2f);
  MoveFinger(0, eye->transform()->position(), high, 30);
  EXPECT_TRUE(look.IsLookingAt()) << "following the dragged ingredient";
  EXPECT_TRUE(monster->monsterAnimator->animator()->GetBool("IsLookingAt"));
  MoveFinger(0, high, Vector3(0, 1.9f, 8.2f), 30);
  Touch(0, TouchPhase::Ended, Vector3(0, 1.9f, 8.2f));
  Seconds(2.0f);
  ASSERT_EQ(flask->labMix.mix, std::vector<Type>{Type::Eye});
  // The item look lasts five seconds from the moment it started, then the monster looks away.
  EXPECT_TRUE(look.IsLookingAt());
  EXPECT_GT(look.lookAtTime(), 2.0f);
  Seconds(5.0f);
  EXPECT_FALSE(look.IsLookingAt());
}

TEST_F(LabMonsterPartsTest, TheBlobShadowFollowsTheMonsterOnTheFloor) {
  ASSERT_NE(monster, nullptr);
  zanthe::ShadowManager::Shadow* shadow = monster->monsterRenderer->shadow();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->target.Get(), monster->gameObject());
  const Vector3 at = shadow->transform->position();
  EXPECT_NEAR(at.x, Position().x, 0.05f);
  EXPECT_NEAR(at.z, Position().z, 0.05f);
  EXPECT_LT(at.y, monster->GetBounds().min().y + 0.1f) << "under the monster";
}

// The shadow lies on the floor whatever the monster's height, and thins to nothing as the
// monster sinks through the floor.
TEST_F(LabMonsterPartsTest, TheBlobShadowStaysOnTheFloorAndFadesAsTheMonsterSinksBelowIt) {
  ASSERT_NE(monster, nullptr);
  const engine::Transform* pivot = lab->floorLevelPivotTransform.Get();
  ASSERT_NE(pivot, nullptr);
  zanthe::ShadowManager::Shadow* shadow = monster->monsterRenderer->shadow();
  ASSERT_NE(shadow, nullptr);
  const float floor = pivot->position().y;
  struct Case {
    float height;  // of the monster over the floor
    bool shown;
  };
  for (const Case c : {Case{1.5f, true}, Case{0.4f, true}, Case{-0.5f, false}}) {
    const Vector3 at = Position();
    monster->transform()->SetPosition({at.x, floor + c.height, at.z});
    Frames(2);
    EXPECT_NEAR(shadow->transform->position().y, floor, 1e-4f) << c.height;
    EXPECT_EQ(shadow->transform->localScale().y > 1e-6f, c.shown) << c.height;
  }
}

TEST_F(LabMonsterPartsTest, FurPiecesStandOnTheWeightedVerticesOutsideTheNoFurArea) {
  ASSERT_NE(monster, nullptr);
  ASSERT_FALSE(monster->monsterAttachments->furs().empty());
  zanthe::MonsterFurCovering* fur = monster->monsterAttachments->furs().front().Get();
  const engine::Mesh* scalp = fur->GetMesh();
  ASSERT_NE(scalp, nullptr);
  // The scalp: a crown vertex and four rings of ten; the rim ring weighs 0, and the crown with
  // the first ring lies in the horn gap.
  ASSERT_EQ(scalp->vertexCount(), 41);
  EXPECT_EQ(fur->furPieceCount(), 20);
  struct Piece {
    int requested, used;
  };
  for (const Piece& p : {Piece{-3, 0}, Piece{1, 1}, Piece{7, 1}, Piece{0, 0}}) {
    fur->currentAccessory = p.requested;
    fur->Furify();
    EXPECT_EQ(fur->currentAccessory, p.used) << p.requested;
    const auto* filter = fur->furObject()->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter->sharedMesh(), nullptr);
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 20 * fur->accessories[static_cast<std::size_t>(p.used)]->vertexCount());
  }
  // Every copy sits on the scalp, in the scalp's own space.
  const auto* filter = fur->furObject()->GetComponent<engine::MeshFilter>();
  const engine::Bounds b = filter->sharedMesh()->bounds();
  EXPECT_GT(b.min().y, 0.2f);
  EXPECT_LT(b.max().y, 1.1f);
}

}  // namespace
