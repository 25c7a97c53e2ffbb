// The ceremony's visual shows: which show a sequence type plays, a show's fade in, middle and
// fade out on the full-screen quads with its effects and the sky, and the ritual waiting for
// the show to end.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "rooms/topfloor/topfloor_end_of_sequence_manager.h"
#include "tests/rooms/topfloor/selector_scene.h"

using namespace topfloor_tests;

namespace {

using ShowState = TopFloorEndOfSequence::State;

// The object takes the given id and its quad component the next one, so Quad(400, "Back") is
// referred to as 401 by the ceremony.
std::string Quad(int id, const char* name) {
  return R"(,{"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "components": [
    {"type": "MeshRenderer", "materials": ["materials/placeholder/topfloor_fading_quad.mat.json"]},
    {"type": "TopFloorEndOfSequenceFadingQuad", "id": )" + std::to_string(id + 1) + "}]}";
}

// The show component takes id + 1, as with the quads. The particles text goes inside a JSON array
// as it stands, so it is a list of refs without a leading comma, or nothing for a show without
// effects.
std::string Show(int id, const char* name, const char* type, const std::string& particles) {
  return R"(,{"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "components": [
    {"type": "TopFloorEndOfSequence", "id": )" + std::to_string(id + 1) + R"(, "sequenceType": ")" + type +
         R"(", "backgroundColor": "#204080FF", "fadeTime": 0.5, "particles": [)" + particles + "]}]}";
}

// Shows Phase, Spacial and a second Spacial; the first has an effect with its own particles.
const std::string kShows = Quad(400, "Back") + Quad(410, "Front") + Quad(420, "Overlay") +
                           Show(500, "Phase Show", "Phase", R"({"ref": 531})") + Show(510, "Spacial Show", "Spacial", "") +
                           Show(520, "Second Spacial Show", "Spacial", "") + R"(,
  {"id": 530, "name": "Circles", "components": [{"type": "TopFloorTrippyCircles", "id": 531}],
   "children": [{"id": 532, "name": "Circle Particles", "components": [{"type": "ParticleSystem", "main": {"playOnAwake": false}}]}]},
  {"id": 300, "name": "Sky", "components": [{"type": "topFloorBackgroundColor", "id": 301}]},
  {"id": 92, "name": "Ceremony", "components": [{"type": "TopFloorEndOfSequenceManager", "id": 93,
    "sequences": [{"ref": 501}, {"ref": 511}, {"ref": 521}],
    "fadingQuadBack": {"ref": 401}, "fadingQuadFront": {"ref": 411}, "overlayLightingQuad": {"ref": 421}}]})";

class ShowTest : public SelectorTest {
 protected:
  void LoadShows() {
    LoadSelector(2, R"(, "endOfSequenceManager": {"ref": 93}, "backgroundColor": {"ref": 301})", kShows);
  }
  TopFloorEndOfSequenceManager* Ceremony() const {
    return dynamic_cast<TopFloorEndOfSequenceManager*>(Room()->endOfSequenceManager.Get());
  }
  TopFloorEndOfSequenceFadingQuad* QuadOf(const char* name) const { return Find<TopFloorEndOfSequenceFadingQuad>(name); }
  // Inside the fixture this name hides the free function Show that writes the JSON; kShows is
  // built outside the class and so still reaches that one. It returns the sequence selected at the
  // moment, so a test has to set or start one first.
  TopFloorEndOfSequence* Show() const { return Ceremony()->selectedSequence(); }
  // Returns the number of frames it ran, 0 when the show is already in the state. The cap of 600
  // frames, 12 s, lets a show that never gets there fail the next check instead of hanging the
  // test.
  int FramesUntil(ShowState state, int most = 600) {
    int n = 0;
    while (Show()->state() != state && n < most) {
      Frames(1);
      ++n;
    }
    return n;
  }
};

// The phase show stands first in the manager's list, so it is the answer for a type that no show
// carries, and for None. Both spacial shows match Spacial, and the one listed earlier has to win.
TEST_F(ShowTest, ATypeWithoutAShowPlaysTheFirstAndOfTwoOfATypeTheFirstInTheList) {
  LoadShows();
  struct Case {
    TopFloorEndOfSequenceType type;
    const char* show;
  };
  for (const Case& c : {Case{TopFloorEndOfSequenceType::Spacial, "Spacial Show"}, Case{TopFloorEndOfSequenceType::Phase, "Phase Show"},
                        Case{TopFloorEndOfSequenceType::Fl3x, "Phase Show"}, Case{TopFloorEndOfSequenceType::None, "Phase Show"}}) {
    SCOPED_TRACE(engine::EnumToString(c.type));
    Ceremony()->SetSequence(c.type);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Show()->gameObject()->name(), c.show);
  }
}

// Walks one show through its states in order: Intro, Middle, Outro, None. Each quad, the sky and
// the effects are checked on both sides of the change that switches them.
TEST_F(ShowTest, AShowFadesInRunsItsEffectsWithoutTheSkyAndFadesOutBeforeTheRitual) {
  LoadShows();
  auto* circles = Find<TopFloorTrippyCircles>("Circles");
  auto* particles = Find<engine::ParticleSystem>("Circle Particles");
  EXPECT_FALSE(circles->gameObject()->activeSelf()) << "effects wait for their show";
  Ceremony()->StartSequence(static_cast<int>(TopFloorEndOfSequenceType::Phase), 0);
  Frames(1);
  EXPECT_EQ(Show()->state(), ShowState::Intro);
  EXPECT_TRUE(QuadOf("Back")->isRendererEnabled());
  const int intro = FramesUntil(ShowState::Middle);
  // One frame ran before the count started, hence intro + 1: a 0.5 s fade is 25 frames, of which
  // the loop sees about 24. The tolerance of two frames covers the frames in which the states
  // change hands.
  EXPECT_NEAR((intro + 1) * kFrame, 0.5f, 2 * kFrame) << "the back quad's fade time";
  EXPECT_FALSE(QuadOf("Back")->isRendererEnabled());
  EXPECT_FALSE(Room()->backgroundColor.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(circles->gameObject()->activeSelf());
  EXPECT_TRUE(particles->isPlaying());

  Ceremony()->StopSequence();
  FramesUntil(ShowState::Outro);
  EXPECT_TRUE(Room()->backgroundColor.Get()->gameObject()->activeSelf()) << "the sky is back behind the front quad";
  // 30 frames are 0.6 s into the outro, when the front quad is still fading in. The 40 further
  // down bring it to 1.4 s, after the swap.
  Frames(30);
  EXPECT_TRUE(QuadOf("Front")->isRendererEnabled());
  EXPECT_EQ(Ceremony()->state(), TopFloorEndOfSequenceState::StoppingEndSequence) << "the ritual waits for the show";
  Frames(40);  // the front quad is in: the quads swap and the effects stop
  EXPECT_FALSE(QuadOf("Front")->isRendererEnabled());
  EXPECT_TRUE(QuadOf("Back")->isRendererEnabled());
  EXPECT_FALSE(circles->gameObject()->activeSelf());
  FramesUntil(ShowState::None);
  EXPECT_FALSE(QuadOf("Back")->isRendererEnabled()) << "faded out";
  // The ceremony only moves on once it has seen that the show is over, so it gets two more frames
  // before its state is read.
  Frames(2);
  EXPECT_EQ(Ceremony()->state(), TopFloorEndOfSequenceState::DoingEndingRitual);
}

// A length of zero is the edge case of a fade measured by elapsed time over length. It has to
// count as done after one frame, land exactly on the asked colour and leave the quad drawn.
TEST_F(ShowTest, AFadeOfNoLengthEndsAtItsColourInOneFrame) {
  LoadShows();
  TopFloorEndOfSequenceFadingQuad* quad = QuadOf("Overlay");
  quad->FadeToColor({1, 0, 0, 1}, 0.0f);
  Frames(1);
  EXPECT_TRUE(quad->IsFadingDone());
  EXPECT_EQ(Hex(quad->currentColor()), "#FF0000FF");
  EXPECT_TRUE(quad->isRendererEnabled());
}

}  // namespace
