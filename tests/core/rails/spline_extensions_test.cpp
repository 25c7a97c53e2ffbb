// Data hung on splines: direction keys, value curves, trigger and event areas, time scrolling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/rails/auto_increment_spline_time.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "core/rails/spline_extension_event_area.h"
#include "core/rails/spline_extension_trigger_area.h"
#include "core/rails/spline_extension_value_curve.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "tests/support/math_expect.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using zanthe::FerrowSpline;

constexpr float kEps = 1e-4f;

// Gives the shared helper a default tolerance; the qualified name is needed so that the call
// reaches the helper and not this function itself.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
  testing_support::ExpectNear(a, b, eps);
}

class SplineExtensionTest : public ::testing::Test {
 protected:
  engine::Runtime runtime{engine::RuntimeOptions{1.0f / 60.0f}};
  FerrowSpline* spline = nullptr;

  // The two middle points are Bezier handles at the thirds, so x is 3 * time along the line: x 1.5
  // is time 0.5 and x 0.3 is time 0.1. The tests below count on this when they turn positions into
  // times.
  void SetUp() override {
    spline = GameObject::Create("spline")->AddComponent<FerrowSpline>();
    // A straight line from x 0 to 3 at uniform speed.
    spline->points = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0)};
  }
  // Creates an extension on an object of its own and ties it to the fixture's spline, so a test
  // may change the spline afterwards, such as its `loop` flag, and the extension sees it.
  template <class T>
  T* Attach() {
    T* extension = GameObject::Create("extension")->AddComponent<T>();
    extension->spline = spline;
    return extension;
  }
};

TEST_F(SplineExtensionTest, DirectionKeysBlendAndWrapOnALoop) {
  auto* keys = Attach<zanthe::SplineExtensionDirectionVector>();
  EXPECT_EQ(keys->DirectionVectorsCount(), 2);  // the default forward keys at 0 and 1
  keys->directionVectors->clear();
  const Vector3 a(1, 0, 0), b(0, 1, 0);
  keys->AddDirectionVector(0.6f, b);  // list order does not matter
  keys->AddDirectionVector(0.2f, a);
  // The blend is linear and not normalised: halfway gives (0.5, 0.5, 0), shorter than one.
  auto blend = [&](float f) { return a * f + b * (1.0f - f); };  // B towards A by f

  struct Case {
    bool loop;
    float t;
    Vector3 expected;
  };
  const Case cases[] = {
      {true, 0.4f, blend(0.5f)},         {true, 0.8f, blend(1.0f / 3.0f)},
      {true, 0.1f, blend(0.5f / 0.6f)},  {true, 0.2f, a},
      {false, 0.4f, blend(0.5f)},        {false, 0.8f, b},
      {false, 0.1f, a},                  {false, 0.6f, b},
  };
  for (const Case& c : cases) {
    spline->loop = c.loop;
    ExpectNear(keys->GetInterpolatedDirectionVector(c.t), c.expected);
  }
}

// Covers the inputs that could divide by zero or read a missing key: an empty list, keys at both
// ends of a loop, times outside 0 to 1, and no list at all.
TEST_F(SplineExtensionTest, DirectionKeysWithoutSpanStayFinite) {
  auto* keys = Attach<zanthe::SplineExtensionDirectionVector>();
  keys->directionVectors->clear();
  EXPECT_EQ(keys->GetInterpolatedDirectionVector(0.5f), Vector3());
  keys->AddDirectionVector(1.0f, Vector3(1, 0, 0));
  keys->AddDirectionVector(0.0f, Vector3(0, 0, 1));
  spline->loop = true;
  // At 1 the wrap interval from the key at 1 to the key at 0 has no length.
  for (float t : {0.0f, 0.5f, 1.0f, 1.5f, -0.5f}) {
    const Vector3 v = keys->GetInterpolatedDirectionVector(t);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << t;
  }
  // Dropping the list itself differs from emptying it: the count must be 0, the lookup null and
  // the direction zero.
  keys->directionVectors.reset();
  EXPECT_EQ(keys->DirectionVectorsCount(), 0);
  EXPECT_EQ(keys->GetDirectionVector(0), nullptr);
  EXPECT_EQ(keys->GetInterpolatedDirectionVector(0.5f), Vector3());
}

// The line runs along +x, so Forward is +x, Left is +z and Up is +y. Each mode must write the same
// result to the direction and its cached copy.
TEST_F(SplineExtensionTest, DirectionKeyModesFollowTheSpline) {
  auto* keys = Attach<zanthe::SplineExtensionDirectionVector>();
  using Mode = zanthe::PredefinedDirectionModes;
  const std::pair<Mode, Vector3> cases[] = {
      {Mode::Forward, Vector3(1, 0, 0)}, {Mode::Back, Vector3(-1, 0, 0)}, {Mode::Left, Vector3(0, 0, 1)},
      {Mode::Right, Vector3(0, 0, -1)},  {Mode::Up, Vector3(0, 1, 0)},    {Mode::Down, Vector3(0, -1, 0)},
  };
  keys->SetDirectionMode(0, 0.0f, zanthe::DirectionMode::Predefined);
  for (const auto& [mode, expected] : cases) {
    keys->SetPredefinedDirectionMode(0, 0.5f, mode);
    ExpectNear(keys->GetDirectionVector(0)->direction, expected);
    ExpectNear(keys->GetDirectionVector(0)->cachedDirection, expected);
  }
  // A hand-set direction in a computed mode is kept as an offset from the computed one.
  keys->SetDirectionVector(0, 0.5f, Vector3(0, 0, -1));
  // The loop ended on Down, (0, -1, 0). The hand-set (0, 0, -1) minus that gives the offset (0, 1,
  // -1).
  ExpectNear(keys->GetDirectionVector(0)->directionOffset, Vector3(0, 1, -1));

  engine::Transform* target = GameObject::Create("target")->transform();
  target->SetPosition(Vector3(1.5f, 0.0f, 4.0f));
  keys->SetDirectionMode(1, 1.0f, zanthe::DirectionMode::Transform);
  keys->SetDirectionTransform(1, 0.5f, target);
  // Time 0.5 is the point (1.5, 0, 0). The target lies 4 units from it along z, and the direction
  // is scaled to length one.
  ExpectNear(keys->GetDirectionVector(1)->direction, Vector3(0, 0, 1));

  // Out of range: nothing changes, and each setter says why.
  std::vector<std::string> lines;
  const auto id = engine::Debug::SubscribeMain([&lines](const engine::LogMessage& m) { lines.push_back(m.message); });
  // With two keys, -1 is just below the valid range and 2 just above it. Four setters for each
  // index give the eight messages counted below, in the order of the calls.
  for (int index : {-1, 2}) {
    keys->SetDirectionVector(index, 0.3f, Vector3(9, 9, 9));
    keys->SetDirectionTransform(index, 0.3f, target);
    keys->SetPredefinedDirectionMode(index, 0.3f, Mode::Up);
    keys->SetDirectionMode(index, 0.3f, zanthe::DirectionMode::Vector3);
  }
  // The listener writes to the local `lines`, so it has to go before that list does.
  engine::Debug::Unsubscribe(id);
  EXPECT_EQ(keys->DirectionVectorsCount(), 2);
  // The time is still the 0.5 set earlier; a 0.3 would mean that a rejected call had written to a
  // key.
  EXPECT_FLOAT_EQ(keys->GetDirectionVector(0)->time, 0.5f);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "No direction vectors could be set within the index: -1.");
  EXPECT_EQ(lines[1], "No direction transform could be set within the index: -1.");
  EXPECT_EQ(lines[2], "No predefined direction mode could be set within the index: -1.");
  EXPECT_EQ(lines[7], "No direction mode could be set within the index: 2.");
}

// The curve is a straight line from 0 to 1, so the result equals the position in the span 0.8 to
// 1. On a loop, -0.1 wraps to 0.9, and (0.9 - 0.8) / 0.2 is 0.5. Time 1 itself must not wrap to 0,
// or the end of the span would read as outside it.
TEST_F(SplineExtensionTest, ValueCurveWrapsOnlyOnALoop) {
  auto* curve = Attach<zanthe::SplineExtensionValueCurve>();
  EXPECT_EQ(curve->Evaluate(0.5f), 0.0f);  // flat zero by default
  curve->valueCurve = engine::AnimationCurve{engine::Keyframe(0, 0, 1, 1), engine::Keyframe(1, 1, 1, 1)};
  curve->startTime = 0.8f;
  curve->endTime = 1.0f;
  struct Case {
    bool loop;
    float t;
    float expected;
  };
  const Case cases[] = {
      {true, 1.1f, 0.0f},   // 0.1 is outside the span
      {true, -0.1f, 0.5f},  // 0.9
      {true, 0.9f, 0.5f},   {true, 1.0f, 1.0f},  {false, 1.1f, 0.0f},
      {false, -0.1f, 0.0f}, {false, 0.8f, 0.0f},
  };
  for (const Case& c : cases) {
    spline->loop = c.loop;
    EXPECT_NEAR(curve->Evaluate(c.t), c.expected, 1e-4f) << c.loop << " " << c.t;
  }
  // A span of no length reads the curve's start, never NaN.
  curve->startTime = curve->endTime = 0.5f;
  EXPECT_EQ(curve->Evaluate(0.5f), 0.0f);
}

// A position is turned into the nearest time on the spline and a distance from it, and both must
// fit. With `useRadius` off only the time counts, so the point 2 units away is then accepted.
TEST_F(SplineExtensionTest, TriggerAreaBySpanAndRadius) {
  auto* area = Attach<zanthe::SplineExtensionTriggerArea>();
  area->startTime = 0.25f;
  area->endTime = 0.75f;
  EXPECT_TRUE(area->IsWithinArea(Vector3(1.5f, 0.5f, 0.0f)));
  EXPECT_FALSE(area->IsWithinArea(Vector3(1.5f, 2.0f, 0.0f)));   // beyond the radius
  EXPECT_FALSE(area->IsWithinArea(Vector3(0.3f, 0.0f, 0.0f)));   // before the span
  EXPECT_NEAR(area->Evaluate(Vector3(1.5f, 0.5f, 0.0f)), 0.5f, 1e-3f);
  EXPECT_EQ(area->Evaluate(Vector3(1.5f, 2.0f, 0.0f)), 0.0f);
  area->useRadius = false;
  EXPECT_TRUE(area->IsWithinArea(Vector3(1.5f, 2.0f, 0.0f)));
  // Times outside the span are clamped to its ends, 0 before it and 1 after it.
  EXPECT_FLOAT_EQ(area->Evaluate(0.1f), 0.0f);
  EXPECT_FLOAT_EQ(area->Evaluate(0.9f), 1.0f);
  area->startTime = area->endTime = 0.5f;
  // With start and end equal the span has no length to divide by, so before, on and after it the
  // result just has to stay finite.
  for (float t : {0.4f, 0.5f, 0.6f}) EXPECT_TRUE(std::isfinite(area->Evaluate(t))) << t;
  area->spline = nullptr;
  EXPECT_FALSE(area->IsWithinArea(Vector3()));
}

// Each agent has its own inside or outside state, so one may leave while the other enters in the
// same frame.
TEST_F(SplineExtensionTest, EventAreaRaisesEnterUpdateExitPerAgent) {
  auto* area = Attach<zanthe::SplineExtensionEventArea>();
  area->startTime = 0.25f;
  area->endTime = 0.75f;
  engine::Transform* inside = GameObject::Create("inside")->transform();
  engine::Transform* outside = GameObject::Create("outside")->transform();
  inside->SetPosition(Vector3(1.5f, 0.0f, 0.0f));
  outside->SetPosition(Vector3(1.5f, 5.0f, 0.0f));
  area->eventTriggerAgents = {inside, outside};

  std::vector<std::pair<std::string, float>> log;
  auto record = [&log, area](const char* name) {
    return [&log, area, name](engine::BoundArguments args) {
      ASSERT_EQ(args.size(), 2u);
      // The listener gets two arguments: the area's object, then how far through the span the
      // agent is, from 0 to 1.
      EXPECT_EQ(std::get<engine::Object*>(args[0]), area->gameObject()) << "the area's own object comes first";
      log.emplace_back(name, std::get<float>(args[1]));
    };
  };
  area->onEnter.AddListener(record("enter"));
  area->onUpdate.AddListener(record("update"));
  area->onExit.AddListener(record("exit"));

  runtime.Frame(1.0f / 60.0f);  // start pass, then the first frame's pass
  // Entering and updating take separate passes: the first raises enter, and the next, with the
  // agent still inside, raises update.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].first, "enter");
  EXPECT_NEAR(log[0].second, 0.5f, 1e-3f);
  EXPECT_EQ(log[1].first, "update");

  log.clear();
  inside->SetPosition(Vector3(1.5f, 5.0f, 0.0f));
  outside->SetPosition(Vector3(1.2f, 0.0f, 0.0f));
  runtime.Frame(1.0f / 60.0f);
  // This frame has a single pass, so the agent that enters gets no update yet. Exit comes first
  // because `inside` stands first in the agent list.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].first, "exit");
  EXPECT_EQ(log[1].first, "enter");
  EXPECT_NEAR(log[1].second, 0.3f, 1e-3f);  // time 0.4 in the span 0.25..0.75

  log.clear();
  outside->SetPosition(Vector3(1.2f, 5.0f, 0.0f));
  runtime.Frame(1.0f / 60.0f);
  runtime.Frame(1.0f / 60.0f);
  ASSERT_EQ(log.size(), 1u);  // one exit, then nothing while both stay out
  EXPECT_EQ(log[0].first, "exit");
}

// `Setup` and `Tick` are called by hand, so the number of steps is exactly three. With a delta of
// 1/60 s at speed 30 they add 1.5, which wraps to 0.5.
TEST_F(SplineExtensionTest, AutoIncrementScrollsTheOffsetModuloOne) {
  auto* scroller = GameObject::Create("scroller")->AddComponent<zanthe::AutoIncrementSplineTime>();
  scroller->spline = spline;
  scroller->offsetSpeed = 30.0f;
  scroller->Setup();
  spline->timeModulus = true;
  const float dt = engine::Time::deltaTime();
  for (int i = 0; i < 3; ++i) scroller->Tick();
  const float expected = std::fmod(3.0f * dt * 30.0f, 1.0f);
  EXPECT_NEAR(spline->timeOffset, expected, 1e-4f);
  // The offset has to stay in the half-open range from 0 up to 1, so a full turn reads as 0 and
  // not as 1.
  EXPECT_GE(spline->timeOffset, 0.0f);
  EXPECT_LT(spline->timeOffset, 1.0f);
}

}  // namespace
