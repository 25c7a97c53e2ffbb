// The product description's checks.
#include "platform/product_info.h"

#include <gtest/gtest.h>

using zanthe::ProductInfo;

namespace {

// A version needs digits on both sides of its first dot, and the leading-zero rule covers the
// first number alone: "01.2" fails, "2.03" and "0.0" pass. What follows the second number is not
// held to digits, so "1.2-beta" passes.
TEST(ProductInfoTest, VersionsAreDottedNumbersWithoutLeadingZerosAtTheStart) {
  const std::pair<const char*, bool> cases[] = {{"2.3.1", true}, {"10.0", true},  {"1.2-beta", true}, {"0.0", true},
                                                {"01.2", false}, {"2", false},    {".1", false},      {"", false},
                                                {"v2.3", false}, {"2.", false},   {"2.03", true}};
  for (const auto& [text, ok] : cases) EXPECT_EQ(ProductInfo::CheckVersion(text), ok) << text;
}

// Scene names match by exact letter case. A repeated custom key gives its first value, a missing
// one an empty string.
TEST(ProductInfoTest, ScenesCustomValuesAndRemoteConfiguration) {
  ProductInfo info;
  info.Scenes = {"TitleScene", "Lobby"};
  info.CustomValues = {{"tier", "free"}, {"tier", "paid"}};
  EXPECT_TRUE(info.HasScene("Lobby"));
  EXPECT_FALSE(info.HasScene("lobby"));
  EXPECT_EQ(info.GetCustomValue("tier"), "free");
  EXPECT_EQ(info.GetCustomValue("missing"), "");
  EXPECT_FALSE(info.RemoteConfigEnabled());
  info.RemoteConfig.push_back({"promo", ProductInfo::OmbrixConfigType::Boolean, "true"});
  EXPECT_TRUE(info.RemoteConfigEnabled());
}

}  // namespace
