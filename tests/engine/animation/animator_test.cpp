/*
 * Runs an Animator over controllers written as JSON and checks, frame by frame, its state,
 * parameters, pose and events. Load turns the text into an AnimatorController, Rig puts it on an
 * object with a Receiver beside the Animator, and each Frame advances the runtime by kDt.
 * Parameters are set between frames or in Update; the next evaluation acts on them, and the checks
 * read the result from the state info, the transform and the recorded calls. The last two tests
 * need no runtime and call FromJson directly, with bad input and with clips given by path.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/json.h"
#include "tests/engine/animation/animation_test_support.h"

namespace engine {
namespace {

using animation_test::Receiver;

// A quarter second is exact in binary, so sums of it are exact too: four frames reach the end of a
// 1 s clip, two complete the 0.5 s fade, and the events at 0.25 and 0.5 fall right on a frame.
// Another step would shift the frame counts in the tests below.
constexpr float kDt = 0.25f;

// Idle (loops, x 0, "Number" at 0.25) -> Hit on the trigger "Poke"; Hit (once, 1 s, x 5, "Say" at 0) -> Idle at
// its exit time; Idle -> Walk while "Walking"; Walk (x 9) -> Idle when not; any state -> Fall
// while "Speed" > 2.
constexpr const char* kController = R"({
  "name": "Monster",
  "parameters": [
    {"name": "Poke", "type": "Trigger"},
    {"name": "Walking", "type": "Bool"},
    {"name": "Speed", "type": "Float", "default": 1.5},
    {"name": "Count", "type": "Int", "default": 2}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "tag": "Idling",
       "clip": {"wrapMode": "Loop", "curves": [{"type": "Transform", "property": "localPosition.x", "keys": [[0, 0], [1, 0]]}],
                "events": [{"time": 0.25, "functionName": "Number", "intParameter": 1}]},
       "transitions": [
         {"destination": "Hit", "conditions": [{"parameter": "Poke", "mode": "If"}]},
         {"destination": "Walk", "conditions": [{"parameter": "Walking", "mode": "If"}], "duration": 0.5}
       ]},
      {"name": "Hit", "tag": "Poking",
       "clip": {"curves": [{"type": "Transform", "property": "localPosition.x", "keys": [[0, 5], [1, 5]]}],
                "events": [{"time": 0, "functionName": "Say", "stringParameter": "hit"}]},
       "behaviours": [{"type": "SetBool", "parameter": "InReaction"}],
       "transitions": [{"destination": "Idle", "exitTime": 1}]},
      {"name": "Walk",
       "clip": {"wrapMode": "Loop", "curves": [{"type": "Transform", "property": "localPosition.x", "keys": [[0, 9], [1, 9]]}],
                "events": [{"time": 0.5, "functionName": "Ping"}]},
       "transitions": [{"destination": "Idle", "conditions": [{"parameter": "Walking", "mode": "IfNot"}]}]},
      {"name": "Fall", "clip": {"curves": [{"type": "Transform", "property": "localPosition.y", "keys": [[0, -1], [1, -1]]}]}}
    ],
    "anyStateTransitions": [
      {"destination": "Fall", "canTransitionToSelf": false,
       "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 2}, {"parameter": "Count", "mode": "Equals", "threshold": 2}]}
    ]
  }]
})";

// Returns null after recording a failure when the text does not parse or the controller is
// refused. It uses EXPECT because gtest's ASSERT macros need a function that returns void.
std::unique_ptr<AnimatorController> Load(const std::string& text) {
  std::string error;
  auto json = ParseJson(text, &error);
  EXPECT_TRUE(json) << error;
  if (!json) return nullptr;
  auto c = AnimatorController::FromJson(*json, &error);
  EXPECT_TRUE(c) << error;
  return c;
}

// Declares the Bool that Hit's SetBool behaviour writes, which kController leaves out. The anchor
// must match the "Count" line of kController character for character: if find returned npos,
// replace would throw std::out_of_range.
std::string WithInReaction(std::string text) {
  const std::string anchor = R"({"name": "Count", "type": "Int", "default": 2})";
  return text.replace(text.find(anchor), anchor.size(), anchor + R"(, {"name": "InReaction", "type": "Bool"})");
}

// Members are built in the order they are declared, and that order matters: the runtime exists
// before the object is created, and the object before its components. The rig owns the runtime and
// the controller; the other three are plain pointers that it does not delete.
struct Rig {
  Runtime runtime{RuntimeOptions{0.02f}};
  std::unique_ptr<AnimatorController> controller = Load(WithInReaction(kController));
  GameObject* object = GameObject::Create("Monster");
  Animator* animator = object->AddComponent<Animator>();
  Receiver* receiver = object->AddComponent<Receiver>();

  // The animator gets a handle to the controller, not ownership, so the rig has to keep the
  // controller for as long as frames run.
  Rig() { animator->controller = Handle<AnimatorController>(controller.get()); }
  float x() const { return object->transform()->localPosition().x; }
  std::string State(int layer = 0) { return animator->GetCurrentAnimatorStateInfo(layer).name; }
  void Frame() { runtime.Frame(kDt); }
};

// No frame runs here, so the state and the parameters must be readable as soon as the controller
// is assigned. The five parameters are the four of kController plus InReaction. With no transition
// under way, the next state's info must not match a state name.
TEST(Animator, StartsInTheDefaultStateWithDefaultParameters) {
  Rig rig;
  EXPECT_EQ(rig.State(), "Idle");
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsTag("Idling"));
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed"), 1.5f);
  EXPECT_EQ(rig.animator->GetInteger(Animator::StringToHash("Count")), 2);
  EXPECT_EQ(rig.animator->parameterCount(), 5);
  EXPECT_EQ(rig.animator->layerCount(), 1);
  EXPECT_FALSE(rig.animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
}

// Pokes in one frame's update and reads the state in that frame's late update.
class Poker : public Behaviour {
  ENGINE_OBJECT(Poker, Behaviour)

 public:
  // Frames count from 1, so this is the second Frame() call; the first shows Idle undisturbed.
  int pokeFrame = 2;
  std::vector<std::string> seen;

 protected:
  void Update() override {
    if (Time::frameCount() == pokeFrame) GetComponent<Animator>()->SetTrigger("Poke");
  }
  // Animation is evaluated between Update and LateUpdate, so a trigger set in this frame's Update
  // already shows here as the new state.
  void LateUpdate() override { seen.push_back(GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name); }
};

TEST(Animator, ATriggerSetInUpdateIsTakenInThatFramesEvaluationAndConsumed) {
  Rig rig;
  auto* poker = rig.object->AddComponent<Poker>();
  rig.Frame();
  rig.Frame();
  EXPECT_EQ(poker->seen, (std::vector<std::string>{"Idle", "Hit"}));
  EXPECT_FLOAT_EQ(rig.x(), 5.0f);  // shown in that frame
  EXPECT_FALSE(rig.animator->GetBool("Poke"));  // consumed
  EXPECT_EQ(rig.receiver->Count("Say("), 1);
  // The frame number shows that Hit's event at time 0 fires in the frame that enters Hit, not one
  // later.
  EXPECT_EQ(rig.receiver->Count("Say(hit)@2"), 1);
}

// Hit lasts 1 s and is entered at time 0, so the next three frames read 0.25, 0.5 and 0.75. The
// fourth reaches exit time 1 and switches without a fade, so that same frame already shows Idle's
// x of 0.
TEST(Animator, ExitTimeReturnsWhenTheStateCompletes) {
  Rig rig;
  rig.Frame();
  rig.animator->SetTrigger("Poke");
  rig.Frame();  // Hit at 0
  const float normalized[] = {0.25f, 0.5f, 0.75f};
  for (float n : normalized) {
    rig.Frame();
    EXPECT_EQ(rig.State(), "Hit");
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, n);
  }
  rig.Frame();  // reaches 1
  EXPECT_EQ(rig.State(), "Idle");
  EXPECT_FLOAT_EQ(rig.x(), 0.0f);
}

// A trigger is cleared by the transition that uses it, not by the end of a frame. Walk's one
// transition looks at Walking, and the any-state one at Speed and Count, so Poke stays set until
// ResetTrigger.
TEST(Animator, ATriggerNoTransitionTakesStaysPendingAndReadsTrue) {
  Rig rig;
  rig.animator->SetBool("Walking", true);
  rig.Frame();  // to Walk (cross-fade 0.5 s)
  EXPECT_TRUE(rig.animator->IsInTransition(0));
  rig.Frame();
  rig.Frame();
  EXPECT_EQ(rig.State(), "Walk");
  rig.animator->SetTrigger("Poke");  // Walk has no transition on it
  for (int i = 0; i < 3; ++i) {
    rig.Frame();
    EXPECT_TRUE(rig.animator->GetBool("Poke"));
  }
  rig.animator->ResetTrigger("Poke");
  EXPECT_FALSE(rig.animator->GetBool("Poke"));
}

// During a fade the source stays the current state and the destination is the next one; they
// change places when the fade ends. After one 0.25 s step of the 0.5 s fade the weight is 0.5, so
// x is 0 * 0.5 + 9 * 0.5 = 4.5. Walk to Idle has no duration and is done in one frame.
TEST(Animator, BoolTransitionCrossFadesOverItsDuration) {
  Rig rig;
  rig.Frame();
  rig.animator->SetBool("Walking", true);
  rig.Frame();  // the transition starts: next at weight 0
  EXPECT_TRUE(rig.animator->IsInTransition(0));
  EXPECT_EQ(rig.State(), "Idle");
  EXPECT_EQ(rig.animator->GetNextAnimatorStateInfo(0).name, "Walk");
  EXPECT_FLOAT_EQ(rig.x(), 0.0f);
  rig.Frame();  // a quarter second of half a second
  EXPECT_FLOAT_EQ(rig.x(), 4.5f);
  rig.Frame();
  EXPECT_FALSE(rig.animator->IsInTransition(0));
  EXPECT_EQ(rig.State(), "Walk");
  EXPECT_FLOAT_EQ(rig.x(), 9.0f);
  rig.animator->SetBool("Walking", false);
  rig.Frame();
  EXPECT_EQ(rig.State(), "Idle");
}

// Both clips keep advancing through the fade, and each sends its own events whatever its weight.
// Counting calls also shows that an event lying right on a frame's time is neither lost nor sent
// twice.
TEST(Animator, EventsOfBothStatesFireDuringACrossFade) {
  Rig rig;
  rig.animator->SetBool("Walking", true);
  rig.Frame();  // Idle -> Walk starts, Walk at 0 with weight 0
  rig.Frame();  // Idle passes 0.25 at weight 0.5; Walk at 0.25, weight 0.5
  EXPECT_EQ(rig.receiver->Count("Number(1)"), 1);
  EXPECT_EQ(rig.receiver->Count("Ping()"), 0);
  rig.Frame();  // Walk at 0.5: Ping as the fade completes
  EXPECT_EQ(rig.receiver->Count("Ping()"), 1);
  rig.Frame();
  // Both changes are made while Walk is current. Walk has no transition on Poke, so the trigger
  // has to survive the switch to Idle and is taken there a frame later.
  rig.animator->SetBool("Walking", false);
  rig.animator->SetTrigger("Poke");
  rig.Frame();  // Walk -> Idle at once
  rig.Frame();  // Idle -> Hit at once: Say at Hit's start
  EXPECT_EQ(rig.receiver->Count("Say(hit)"), 1);
}

// Speed 3 passes "Greater than 2", but Count 1 fails "Equals 2", so Idle stays until Count is 2
// again. Fall animates y rather than x, hence the check on y.
TEST(Animator, AnyStateTransitionsNeedEveryConditionAndCanRefuseSelf) {
  Rig rig;
  rig.Frame();
  rig.animator->SetFloat("Speed", 3.0f);
  rig.animator->SetInteger("Count", 1);
  rig.Frame();
  EXPECT_EQ(rig.State(), "Idle");
  rig.animator->SetInteger("Count", 2);
  rig.Frame();
  EXPECT_EQ(rig.State(), "Fall");
  EXPECT_FLOAT_EQ(rig.object->transform()->localPosition().y, -1.0f);
  // Both conditions still hold in these frames. Without canTransitionToSelf false, Fall would be
  // entered again and its time set back; instead two frames of a 1 s clip bring it to 0.5, above
  // the limit of 0.4.
  rig.Frame();
  rig.Frame();
  EXPECT_EQ(rig.State(), "Fall");
  EXPECT_GT(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f);  // not restarted
}

// InReaction has no default in the JSON and nothing here sets it directly, so its value comes from
// Hit's SetBool behaviour: true on entry, false on exit. Four frames of 0.25 s carry Hit to its
// exit time of 1.
TEST(Animator, StateBehaviourSetsABoolOnEnterAndExit) {
  Rig rig;
  rig.Frame();
  rig.animator->SetTrigger("Poke");
  rig.Frame();
  EXPECT_TRUE(rig.animator->GetBool("InReaction"));
  for (int i = 0; i < 4; ++i) rig.Frame();
  EXPECT_EQ(rig.State(), "Idle");
  EXPECT_FALSE(rig.animator->GetBool("InReaction"));
}

// The upper layer blends over the base by its weight: Arm is 1 + w * (9 - 1), so weight 0.25 gives
// 3, and weight 2 is clamped to 1 and gives 9. Mood has a curve for Leg as well, but its mask
// names just Arm, so Leg stays at the base value 1.
TEST(Animator, UpperLayersOverrideByWeightWithinTheirMask) {
  Runtime runtime{RuntimeOptions{0.02f}};
  auto controller = Load(R"({
    "parameters": [],
    "layers": [
      {"name": "Body", "states": [{"name": "Stand", "clip": {"wrapMode": "Loop", "curves": [
        {"path": "Arm", "type": "Transform", "property": "localPosition.x", "keys": [[0, 1], [1, 1]]},
        {"path": "Leg", "type": "Transform", "property": "localPosition.x", "keys": [[0, 1], [1, 1]]}]}}]},
      {"name": "Mood", "weight": 0, "mask": ["Arm"], "states": [{"name": "Happy", "clip": {"wrapMode": "Loop", "curves": [
        {"path": "Arm", "type": "Transform", "property": "localPosition.x", "keys": [[0, 9], [1, 9]]},
        {"path": "Leg", "type": "Transform", "property": "localPosition.x", "keys": [[0, 9], [1, 9]]}]}}]}
    ]})");
  GameObject* root = GameObject::Create("Root");
  // The curve paths are child names relative to the Animator's object, so these names and the
  // parent must match the JSON.
  GameObject* arm = GameObject::Create("Arm", root->transform());
  GameObject* leg = GameObject::Create("Leg", root->transform());
  auto* animator = root->AddComponent<Animator>();
  animator->controller = Handle<AnimatorController>(controller.get());
  const float weights[] = {0.0f, 0.25f, 1.0f, 2.0f};
  const float arms[] = {1.0f, 3.0f, 9.0f, 9.0f};
  for (int i = 0; i < 4; ++i) {
    animator->SetLayerWeight(1, weights[i]);
    runtime.Frame(kDt);
    EXPECT_FLOAT_EQ(arm->transform()->localPosition().x, arms[i]) << "weight " << weights[i];
    EXPECT_FLOAT_EQ(leg->transform()->localPosition().x, 1.0f);
  }
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);  // clamped
  animator->SetLayerWeight(0, 0.0f);                   // the base layer stays at 1
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
  EXPECT_EQ(animator->GetLayerIndex("Mood"), 1);
}

// Five bad calls give three warnings, one for each parameter name: the second "Nope" is silent,
// and so is reading "Speed" as an integer after the failed write. A read of the wrong kind returns
// 0, and refused writes leave Speed at 1.5 and Walking false.
TEST(Animator, UnknownParametersAndWrongKindsWarnOnceAndChangeNothing) {
  Rig rig;
  std::vector<std::string> warnings;
  const auto id = Debug::SubscribeMain([&](const LogMessage& m) {
    if (m.type == LogType::Warning) warnings.push_back(m.message);
  });
  rig.animator->SetFloat("Nope", 1.0f);
  rig.animator->SetFloat("Nope", 2.0f);
  rig.animator->SetInteger("Speed", 3);
  EXPECT_EQ(rig.animator->GetInteger("Speed"), 0);
  rig.animator->SetTrigger("Walking");
  // The callback holds a reference to the local vector, so it must be removed before this function
  // returns.
  Debug::Unsubscribe(id);
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed"), 1.5f);
  EXPECT_FALSE(rig.animator->GetBool("Walking"));
}

// Three frames start and finish the fade, so Walk is fully current before the object is switched
// off. The reset covers the parameters as well as the state: if Walking stayed true, the next
// frame would lead straight back to Walk.
TEST(Animator, SwitchingOffResetsToTheDefaults) {
  Rig rig;
  rig.animator->SetBool("Walking", true);
  for (int i = 0; i < 3; ++i) rig.Frame();
  EXPECT_EQ(rig.State(), "Walk");
  rig.object->SetActive(false);
  rig.object->SetActive(true);
  EXPECT_EQ(rig.State(), "Idle");
  EXPECT_FALSE(rig.animator->GetBool("Walking"));
}

// The cases break one rule each: no layers; parameters with a missing, unknown or repeated name or
// type; no states or a repeated one; a default or destination that does not exist; a transition
// with neither condition nor exit time; a condition on an unknown parameter or with a mode that
// does not fit its type; a negative exit time; bad behaviours and bad clips.
TEST(AnimatorController, RefusesBadControllersWithAReason) {
  const char* cases[] = {
      R"({"layers": []})",
      R"({"parameters": [{"name": "a"}], "layers": [{"states": [{"name": "S"}]}]})",
      R"({"parameters": [{"name": "a", "type": "Colour"}], "layers": [{"states": [{"name": "S"}]}]})",
      R"({"parameters": [{"name": "a", "type": "Bool"}, {"name": "a", "type": "Int"}], "layers": [{"states": [{"name": "S"}]}]})",
      R"({"layers": [{"states": []}]})",
      R"({"layers": [{"states": [{"name": "S"}, {"name": "S"}]}]})",
      R"({"layers": [{"defaultState": "T", "states": [{"name": "S"}]}]})",
      R"({"layers": [{"states": [{"name": "S", "transitions": [{"destination": "T", "exitTime": 1}]}]}]})",
      R"({"layers": [{"states": [{"name": "S", "transitions": [{"destination": "S"}]}]}]})",
      R"({"layers": [{"states": [{"name": "S", "transitions": [{"destination": "S", "conditions": [{"parameter": "x", "mode": "If"}]}]}]}]})",
      R"({"parameters": [{"name": "f", "type": "Float"}], "layers": [{"states": [{"name": "S",
         "transitions": [{"destination": "S", "conditions": [{"parameter": "f", "mode": "If"}]}]}]}]})",
      R"({"parameters": [{"name": "b", "type": "Bool"}], "layers": [{"states": [{"name": "S",
         "transitions": [{"destination": "S", "conditions": [{"parameter": "b", "mode": "Greater"}]}]}]}]})",
      R"({"layers": [{"states": [{"name": "S", "transitions": [{"destination": "S", "exitTime": -1}]}]}]})",
      R"({"layers": [{"states": [{"name": "S", "behaviours": [{"type": "Unknown"}]}]}]})",
      R"({"layers": [{"states": [{"name": "S", "behaviours": [{"type": "SetBool"}]}]}]})",
      R"({"layers": [{"states": [{"name": "S", "clip": 3}]}]})",
      R"({"layers": [{"states": [{"name": "S", "clip": {"curves": 1}}]}]})",
  };
  for (const char* text : cases) {
    std::string error;
    auto json = ParseJson(text, &error);
    // Each text must be valid JSON, so that the refusal comes from FromJson and not from the
    // parser.
    ASSERT_TRUE(json) << text;
    EXPECT_EQ(AnimatorController::FromJson(*json, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Without a resolver a clip path is not an error: the controller loads and keeps the path for a
// later ResolveClips. That call fails when the resolver returns null, and its message names the
// path. A resolver passed to FromJson is applied during loading.
TEST(AnimatorController, ClipsByPathGoThroughTheResolver) {
  AnimationClip idle("idle");
  const char* text = R"({"layers": [{"states": [{"name": "S", "clip": "clips/idle.json"}]}]})";
  auto json = ParseJson(text);
  std::string error;
  auto unresolved = AnimatorController::FromJson(*json, &error);
  ASSERT_TRUE(unresolved) << error;
  EXPECT_EQ(unresolved->layers[0].states[0].clipPath, "clips/idle.json");
  EXPECT_FALSE(unresolved->ResolveClips([](std::string_view) { return nullptr; }, &error));
  EXPECT_NE(error.find("clips/idle.json"), std::string::npos);
  auto resolved = AnimatorController::FromJson(*json, &error, [&](std::string_view path) {
    return path == "clips/idle.json" ? &idle : nullptr;
  });
  ASSERT_TRUE(resolved) << error;
  EXPECT_EQ(resolved->layers[0].states[0].clip.Get(), &idle);
}

}  // namespace
}  // namespace engine
