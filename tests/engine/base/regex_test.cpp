/*
 * Checks that patterns taken from data compile or fail softly, and how the compiled value behaves
 * when copied or moved. CompileRegex yields an empty optional for both an empty and a malformed
 * pattern, but only the malformed one logs a warning that quotes it. Searches are case-sensitive
 * and match anywhere unless anchored.
 */
#include "engine/base/regex.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

TEST(RegexTest, FromData) {
  test_support::LogRecorder log;
  EXPECT_FALSE(CompileRegex("").has_value());
  EXPECT_TRUE(log.warnings().empty());  // absent is not an error

  EXPECT_FALSE(CompileRegex("(unclosed").has_value());
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("(unclosed"), std::string::npos);

  const auto joint = CompileRegex("_JNT$");
  ASSERT_TRUE(joint.has_value());
  EXPECT_TRUE(RegexSearch(*joint, "left_arm_JNT"));
  EXPECT_FALSE(RegexSearch(*joint, "left_arm_JNT_end"));
  const auto mouth = CompileRegex("mouth_GRP");
  EXPECT_TRUE(RegexSearch(*mouth, "head|mouth_GRP|teeth"));  // anywhere in the name
  EXPECT_FALSE(RegexSearch(*mouth, "Mouth_grp"));
  const auto anchored = CompileRegex("^2\\.3");
  EXPECT_TRUE(RegexSearch(*anchored, "2.3.1"));
  EXPECT_FALSE(RegexSearch(*anchored, "12.3"));
  // Still the one warning from the unclosed group: neither valid patterns nor failed searches log
  // anything.
  EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(RegexTest, CopiesShareTheExpressionAndAMovedFromOneMatchesNothing) {
  Regex original = *CompileRegex("^arm");
  const Regex copy = original;
  const Regex moved = std::move(original);
  EXPECT_TRUE(RegexSearch(copy, "arm_JNT"));
  EXPECT_TRUE(RegexSearch(moved, "arm_JNT"));
  EXPECT_FALSE(RegexSearch(original, "arm_JNT"));  // NOLINT(bugprone-use-after-move): defined as no match
}

}  // namespace
}  // namespace engine
