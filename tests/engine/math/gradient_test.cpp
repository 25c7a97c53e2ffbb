/*
 * Checks colour gradients, where colour keys and alpha keys are two separate tracks that Evaluate
 * looks up at the same t and joins. Blend mode interpolates between neighbouring keys and Fixed
 * mode steps, while both hold the end values outside their keys. Expected colours are worked out
 * per track, which is why the two often have different key times.
 */
#include "engine/math/gradient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Prints all channels on failure, as a bare true or false would not show which one is off.
void ExpectNear(const Color& a, const Color& b) {
  EXPECT_TRUE(Color::Approximately(a, b, 1e-5f))
      << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r << ", " << b.g
      << ", " << b.b << ", " << b.a << ")";
}

TEST(GradientTest, BlendInterpolatesColourAndAlphaSeparately) {
  // Alpha reaches 0 at 0.5, so it is 0.5 at t = 0.25 and stays 0 afterwards while the colour keeps
  // moving.
  const Gradient g({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  ExpectNear(g.Evaluate(0.0f), Color::Red());
  ExpectNear(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0));
  ExpectNear(g.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0.5f));
  ExpectNear(g.Evaluate(1.0f), Color(0, 0, 1, 0));
  ExpectNear(g.Evaluate(-3.0f), g.Evaluate(0.0f));  // t clamped
  ExpectNear(g.Evaluate(7.0f), g.Evaluate(1.0f));
  ExpectNear(g.Evaluate(NAN), g.Evaluate(0.0f));
}

TEST(GradientTest, KeysInsideTheRangeHoldTheirEndValues) {
  const Gradient g({{Color::Green(), 0.2f}, {Color::Black(), 0.6f}}, {{0.5f, 0.4f}});
  ExpectNear(g.Evaluate(0.0f), Color(0, 1, 0, 0.5f));
  ExpectNear(g.Evaluate(0.4f), Color(0, 0.5f, 0, 0.5f));
  ExpectNear(g.Evaluate(0.9f), Color(0, 0, 0, 0.5f));
}

TEST(GradientTest, FixedHoldsEachKeyOverTheStretchEndingAtIt) {
  Gradient g({{Color::Red(), 0.3f}, {Color::Blue(), 0.7f}}, {{1.0f, 0.0f}, {0.2f, 0.5f}},
             GradientMode::Fixed);
  ExpectNear(g.Evaluate(0.0f), Color::Red());
  // A key's own time still belongs to its stretch, so 0.3 is red and 0.31 is blue. Alpha is
  // already 0.2 because its first key covers only t = 0.
  ExpectNear(g.Evaluate(0.3f), Color(1, 0, 0, 0.2f));
  ExpectNear(g.Evaluate(0.31f), Color(0, 0, 1, 0.2f));
  ExpectNear(g.Evaluate(0.7f), Color(0, 0, 1, 0.2f));
  ExpectNear(g.Evaluate(0.9f), Color(0, 0, 1, 0.2f));  // past the last key: the last key
  ExpectNear(g.Evaluate(0.5f), Color(0, 0, 1, 0.2f));
  EXPECT_FLOAT_EQ(g.Evaluate(0.0f).a, 1.0f);
}

TEST(GradientTest, UnsortedEmptyAndDefaultKeys) {
  const Gradient sorted({{Color::Red(), 0.0f}, {Color::Green(), 0.5f}, {Color::Blue(), 1.0f}},
                        {{1.0f, 0.0f}});
  const Gradient shuffled({{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}, {Color::Green(), 0.5f}},
                          {{1.0f, 0.0f}});
  // Key order must not affect the result, so the shuffled keys are compared with the sorted ones
  // over the whole range, both ends included.
  for (float t = 0.0f; t <= 1.0f; t += 0.125f) ExpectNear(shuffled.Evaluate(t), sorted.Evaluate(t));

  ExpectNear(Gradient({}, {}).Evaluate(0.5f), Color::White());
  ExpectNear(Gradient().Evaluate(0.3f), Color::White());

  // Alpha keys can be read, changed and written back.
  Gradient fade;
  auto alphas = fade.alphaKeys;
  alphas[0].alpha = 0.0f;
  fade.SetKeys(fade.colorKeys, alphas);
  // Only the first alpha key was lowered to 0; half alpha at the middle relies on the default
  // gradient having a second, opaque key at the far end.
  EXPECT_NEAR(fade.Evaluate(0.5f).a, 0.5f, 1e-6f);
  // A key colour's own alpha never leaks into the result.
  EXPECT_EQ(Gradient({{Color::Clear(), 0.0f}}, {{1.0f, 0.0f}}).Evaluate(0.5f).a, 1.0f);
}

}  // namespace
}  // namespace engine
