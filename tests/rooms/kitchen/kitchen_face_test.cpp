// Node faces, eyes and soft bodies, driven through the real kitchen: nodes fall, are dragged by
// queued fingers, spin and are tapped at; frames are stepped with a fixed clock.
#include <cmath>

#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/mesh_filter.h"
#include "framework/util/transform_extensions.h"
#include "rooms/kitchen/kitchen_monster_animator.h"
#include "rooms/kitchen/kitchen_monster_body.h"
#include "rooms/kitchen/kitchen_monster_look_at.h"
#include "tests/rooms/kitchen/kitchen_fixture.h"

namespace kitchen_test {
namespace {

using engine::Vector3;
using zanthe::BlobFaceState;
using zanthe::KitchenNodeMonster;

// Reaches the parts of a loaded node's face through the node's name. The helpers follow the
// pointers they get without a check, so the name must belong to a node that Load has placed.
class FaceTest : public KitchenRoomTest {
 protected:
  zanthe::KitchenMonsterAnimator* Face(const std::string& name) { return Get(name)->faceAnimator; }
  // Gives null while the node has no face transform, otherwise what the search below that
  // transform finds. Tests that dereference the result at once depend on the piece's exact name
  // being in the face.
  engine::Transform* Piece(const std::string& node, std::string_view piece) {
    engine::Transform* face = Face(node)->GetFaceTransform();
    return face != nullptr ? zanthe::TransformExtensions::FindRecursively(*face, piece, true) : nullptr;
  }
  bool Playing(const std::string& node, std::string_view clip) { return Face(node)->faceAnimation()->IsPlaying(clip); }
  // Frames until the face is in `s`, at most `seconds`; the seconds it took, or -1.
  float Until(const std::string& node, BlobFaceState s, float seconds) {
    // The state is tested before each step, so a face already in `s` gives 0 and no frame passes.
    // Results are whole steps of 1/60 s, which is why callers compare them with a tolerance of a
    // few frames.
    for (int i = 0; i * kStep < seconds; ++i) {
      if (Face(node)->state == s) return static_cast<float>(i) * kStep;
      Frame();
    }
    // The loop ends on a Frame whose outcome it has not looked at, so the state is tested once
    // more; a match here counts as the full `seconds`.
    return Face(node)->state == s ? seconds : -1.0f;
  }
};

TEST_F(FaceTest, AFallingNodeHitsTheGroundAndSpeaksOnlyUntilADragLetsItSpeakAgain) {
  Load({{"A", "node_sphere", -2, 0.5f}});
  zanthe::KitchenMonsterAnimator* face = Face("A");
  ASSERT_NE(face->GetFaceTransform(), nullptr) << "the face is built from the template";
  // Idle has to come first, so that the Hit awaited below belongs to the drop and not to the
  // node's arrival on the floor after loading.
  ASSERT_GE(Until("A", BlobFaceState::Idle, 2.0f), 0.0f);
  Seconds(0.5f);
  const auto drop = [&] {
    // Lifts the body 2 above where it lies now and leaves the fall to the physics, so the Hit face
    // has to come from a real landing.
    Get("A")->rigidbody()->SetPosition({At("A").x, At("A").y + 2.0f});
    return Until("A", BlobFaceState::Hit, 2.0f) >= 0.0f;
  };
  ASSERT_TRUE(drop()) << "landing is a hard collision";
  EXPECT_TRUE(Playing("A", "reaction_hit_ground") || Playing("A", "reaction_hit_ground_b"));
  EXPECT_TRUE(face->thisOneTalkedEnough());
  // The reaction holds as long as the falling clip (0.6 s), not the hit clip (0.5 s).
  EXPECT_NEAR(Until("A", BlobFaceState::Idle, 2.0f), 0.6f, 2.5f * kStep);

  const Vector3 at = At("A");
  Touch(0, engine::TouchPhase::Began, at);
  // The press gets frames of its own before the finger moves, so the grab is handled at the node's
  // resting place.
  Frames(2);
  Touch(0, engine::TouchPhase::Moved, at + Vector3(0.3f, 1.0f, 0.0f));
  EXPECT_GE(Until("A", BlobFaceState::Drag, 0.5f), 0.0f) << "a held node shows the drag face";
  EXPECT_TRUE(face->thisOneTalkedEnough()) << "only the drag's end lets it speak again";
  Touch(0, engine::TouchPhase::Ended, at + Vector3(0.3f, 1.0f, 0.0f));
  Frames(2);
  EXPECT_FALSE(face->thisOneTalkedEnough());
}

TEST_F(FaceTest, FaceTraitsHideAndSwapTheRightPieces) {
  // Each row sets one trait and lists everything it may change, so a trait that also touched
  // another piece would fail. `fields` is spliced into the scene's JSON as it stands, which is why
  // its quotes are escaped.
  struct Case {
    const char* fields;
    bool rightPupilShown, mouthShown, closedPupils, pinned;
  };
  const Case cases[] = {
      {"\"isOneEyed\": false", true, true, false, false},
      {"\"isOneEyed\": true", false, true, false, true},
      {"\"isMouthless\": true", true, false, false, false},
      {"\"hasLineEyes\": true", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The empty string fills the toy's fields; the traits belong to the node monster and go in the
    // place after it.
    Load({{"A", "node_sphere", -2, 0.5f, "", c.fields}});
    // The pupil is checked through its whole parent chain, so it also counts as hidden when only a
    // parent is switched off. The mouth group is checked by its own flag.
    EXPECT_EQ(Piece("A", "r_eye_pupilOpen_GEO")->gameObject()->activeInHierarchy(), c.rightPupilShown);
    EXPECT_EQ(Piece("A", "mouth_GRP")->gameObject()->activeSelf(), c.mouthShown);
    const auto* open = Piece("A", "l_eye_pupilOpen_GEO")->gameObject()->GetComponent<engine::MeshFilter>();
    const auto* shut = Piece("A", "l_eye_pupilClosed_GEO")->gameObject()->GetComponent<engine::MeshFilter>();
    // Line eyes are recognised by the open pupil's filter holding the very mesh of the closed one;
    // the pointers are compared, not the shapes.
    EXPECT_EQ(open->sharedMesh() == shut->sharedMesh(), c.closedPupils);
    EXPECT_EQ(Get("A")->lookAt->eyes().size(), 2u) << "both eyes are registered, also on a one-eyed face";
    EXPECT_EQ(Face("A")->state, BlobFaceState::Idle);
    Seconds(0.5f);
    // The eye group is read after half a second of frames, so a pinned eye must have held its
    // place while the face was running. Faces with other traits must be away from that point on at
    // least one axis.
    const Vector3 eyes = Piece("A", "l_eye_GRP")->localPosition();
    EXPECT_EQ(std::abs(eyes.x - 0.34f) < 1e-4f && std::abs(eyes.y - 0.2f) < 1e-4f, c.pinned) << "pinned one eye";
  }
}

// Held in the air without gravity, a node is turned at a set rate every frame.
TEST_F(FaceTest, SpinningNeedsMoreThanAFifthOfASecondAbove40AndEndsAtOrBelow5) {
  struct Case {
    float rate, seconds;
    bool spins;
  };
  const Case cases[] = {{41.0f, 0.25f, true}, {41.0f, 0.15f, false}, {40.0f, 0.5f, false}, {-60.0f, 0.3f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " deg/s for " << c.seconds << " s");
    Load({{"A", "node_sphere", -2, 4.0f}});
    engine::Rigidbody2D* body = Get("A")->rigidbody();
    // Load has already run 0.6 s with gravity on, so the node is falling by now. Both the pull and
    // the speed gained have to go, or it could reach the floor and show a landing face instead.
    body->SetGravityScale(0.0f);
    body->SetVelocity({0.0f, 0.0f});
    // The two frames after the loop count as turning time too: 0.15 s is 9 frames, with 2 more 11,
    // or 0.183 s, still under a fifth of a second; 0.25 s gives 15 + 2 = 17 frames, or 0.283 s,
    // and spins. The row at exactly 40 shows that the limit itself is not enough, and the one at
    // -60 that the direction doesn't matter.
    for (int i = 0; i * kStep < c.seconds; ++i) {
      body->SetAngularVelocity(c.rate);
      Frame();
    }
    body->SetAngularVelocity(c.rate);
    Frames(2);
    EXPECT_EQ(Face("A")->state == BlobFaceState::Spinning, c.spins);
    if (!c.spins) continue;
    for (int i = 0; i < 30; ++i) {
      // A rate of 6 could never start a spin, since that takes more than 40, but it is above the 5
      // that ends one. Half a second of it shows that the two limits are separate.
      body->SetAngularVelocity(6.0f);
      Frame();
    }
    EXPECT_EQ(Face("A")->state, BlobFaceState::Spinning) << "kept while turning faster than 5";
    body->SetAngularVelocity(0.0f);
    Frames(2);
    // The flag drops at once while the state may still be on its way through the stop clip, so
    // Idle is awaited separately.
    EXPECT_FALSE(Face("A")->isSpinning());
    EXPECT_GE(Until("A", BlobFaceState::Idle, 1.0f), 0.0f) << "the stop clip, then idle";
  }
}

TEST_F(FaceTest, ATapTenUnitsAwayDrawsTheGazeAfterItsDelayForTwoSeconds) {
  Load({{"A", "node_sphere", -5, 0.5f}});
  Seconds(1.0f);
  zanthe::KitchenMonsterLookAt* lookAt = Get("A")->lookAt;
  const Vector3 tap = At("A") + Vector3(10.0f, 0.0f, 0.0f);
  Touch(0, engine::TouchPhase::Began, tap);
  Frame();
  Touch(0, engine::TouchPhase::Ended, tap);
  Frame();
  // The node's own random delay is read back from it, so the expected time follows whatever value
  // this run drew.
  const float delay = lookAt->randomDelaySmall + 0.51f;
  float seen = -1.0f, lost = -1.0f;
  for (int i = 0; i * kStep < 4.0f; ++i) {
    // The gaze point is optional and empty when there is nothing to look at. Only x is compared,
    // which is enough to tell a tap 10 to the right from other points near the node.
    const bool looking = lookAt->lastLookAt().has_value() && std::abs(lookAt->lastLookAt()->x - tap.x) < 0.3f;
    if (looking && seen < 0.0f) seen = static_cast<float>(i) * kStep;
    // Only the first loss after the first sighting is kept. If the gaze never came or never left,
    // a -1 remains and the time checks below fail.
    if (!looking && seen >= 0.0f && lost < 0.0f) lost = static_cast<float>(i) * kStep;
    Frame();
  }
  EXPECT_NEAR(seen, delay, 3.0f * kStep);
  EXPECT_NEAR(lost - seen, 2.0f, 2.0f * kStep);
  // The pupils turned right, then ease back and come to rest at the centre.
  const zanthe::KitchenMonsterEye& eye = lookAt->eyes().front();
  EXPECT_LT(eye.currentLocalOffset().Magnitude(), 0.011f);
}

// While B is dragged, A looks at it only when B is within 6 and only after its delay.
TEST_F(FaceTest, ANodeDraggedNearbyCatchesTheEyeAfterItsDelay) {
  struct Case {
    float apart;
    bool looks;
  };
  // The distances lie on either side of 6 and stay there once B is lifted by 1.5: 2.5 becomes
  // about 2.9, and 7 about 7.2.
  for (const Case c : {Case{2.5f, true}, Case{7.0f, false}}) {
    SCOPED_TRACE(c.apart);
    Load({{"A", "node_sphere", -4, 0.5f}, {"B", "node_sphere", -4 + c.apart, 0.5f}});
    Seconds(1.0f);
    zanthe::KitchenMonsterLookAt* lookAt = Get("A")->lookAt;
    const Vector3 from = At("B");
    Touch(0, engine::TouchPhase::Began, from);
    Frame();
    float seen = -1.0f;
    for (int i = 1; i * kStep < 2.0f; ++i) {
      // B rises its 1.5 within a quarter of a second, at i = 15, and is then held there by
      // repeated moves, so the drag lasts through A's delay.
      Touch(0, engine::TouchPhase::Moved, from + Vector3(0.0f, 1.5f * std::min(1.0f, i * kStep * 4.0f), 0.0f));
      Frame();
      const auto point = lookAt->lastLookAt();
      // Compared with where B is in this frame, not with the finger, so the gaze has to follow the
      // node itself.
      if (seen < 0.0f && point && (*point - At("B")).Magnitude() < 0.2f) seen = static_cast<float>(i) * kStep;
    }
    Touch(0, engine::TouchPhase::Ended, At("B"));
    Frames(3);
    EXPECT_EQ(seen >= 0.0f, c.looks);
    if (c.looks) {
      EXPECT_GT(seen, lookAt->randomDelaySmall + 0.4f) << "not at once";
    }
  }
}

// A node flung about by a finger: the drawn body never trails its spring target by more than
// 0.3 and the spring never runs faster than 30; a heavy node has no lag at all.
TEST_F(FaceTest, TheSoftBodyStaysWithinItsLimitsAndSettlesAtTheFloorLean) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"H", "node_heavy", 2, 0.5f}});
  const Vector3 from = At("A");
  Touch(0, engine::TouchPhase::Began, from);
  Frame();
  for (int i = 1; i <= 20; ++i) {
    // The finger jumps 6 units sideways on each frame, 360 units per second, far beyond what the
    // spring may do, so both limits are really put to the test. H stands at 2, outside the sweep
    // from -6 to 0.
    Touch(0, engine::TouchPhase::Moved, from + Vector3((i % 2 == 0 ? 3.0f : -3.0f), 2.0f, 0.0f));
    Frame();
    const zanthe::KitchenMonsterBody* body = Get("A")->body;
    EXPECT_LE((body->springTarget() - body->springPoint()).Magnitude(), 0.3f + 1e-4f);
    EXPECT_LE(body->springVelocity().Magnitude(), 30.0f + 1e-3f);
  }
  Touch(0, engine::TouchPhase::Ended, from + Vector3(0.0f, 2.0f, 0.0f));
  Seconds(3.0f);
  const zanthe::KitchenMonsterBody* body = Get("A")->body;
  const Vector3 anchor = Get("A")->transform()->position();
  EXPECT_LT((body->springPoint() - body->springTarget()).Magnitude(), 0.05f) << "settled";
  EXPECT_LT(body->springTarget().y, anchor.y) << "leaning towards the floor it landed on";
  EXPECT_GT(body->springTarget().y, anchor.y - 0.26f);

  const KitchenNodeMonster* heavy = Get("H");
  // The lag would show in the pivot, the renderer's parent, so its distance from the node is
  // measured and not the renderer's own local position.
  const engine::Transform* pivot = heavy->bodyRenderer->transform()->parent();
  EXPECT_LT((pivot->position() - heavy->transform()->position()).Magnitude(), 1e-4f) << "no lag for a heavy node";
  ASSERT_NE(heavy->body->material(), nullptr);
  EXPECT_FLOAT_EQ(heavy->body->material()->GetVector("_LocalPosition").w, 0.1f);
  EXPECT_TRUE(heavy->body->material()->IsKeywordEnabled("HEAVY_BLOB"));
  EXPECT_TRUE(Get("A")->body->material()->IsKeywordEnabled("HEAVY_BLOB_OFF"));
}

TEST_F(FaceTest, ANodeEnteringTheBigMonsterSleepsLightsFromItAndKeepsItsPupils) {
  Load({{"A", "node_sphere", -3, 0.5f, "", R"("nodePersonality": "Normal")"}});
  Seconds(0.5f);
  KitchenNodeMonster* a = Get("A");
  a->ResetAtPosition(Vector3(4.0f, 8.0f, -1.0f), true);
  Frames(3);
  EXPECT_TRUE(a->body->material()->IsKeywordEnabled("INSIDE_BIG_BLOB"));
  EXPECT_EQ(a->body->material()->GetInt("_StencilOp"), 8);
  const engine::Vector4 light = a->body->material()->GetVector("_LightDirection");
  // The expected direction is worked out from the pivot's present place to the big monster's light
  // and scaled to length 1, as the material's vector is compared by its components.
  const Vector3 towards = (zanthe::KitchenMonsterBody::kBigMonsterLight - a->bodyRenderer->transform()->parent()->position()).Normalized();
  EXPECT_NEAR(light.x, towards.x, 0.05f);
  EXPECT_NEAR(light.y, towards.y, 0.05f);
  EXPECT_TRUE(Playing("A", "idle_asleep_loop"));
  const Vector3 pupil = Piece("A", "l_eye_pupilOpen_GEO")->localPosition();
  Seconds(1.0f);
  // Compared exactly and after a full second, so even a slow drift of the pupil would fail.
  EXPECT_EQ(Piece("A", "l_eye_pupilOpen_GEO")->localPosition(), pupil) << "the gaze rests inside";
}

}  // namespace
}  // namespace kitchen_test
