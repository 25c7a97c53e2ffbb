/*
 * Parses shader tables from JSON text and checks how an entry is combined with the state of its
 * program, how names without an entry are resolved, and how faulty tables are reported. The last
 * test loads the project's own table from disk and holds it against the shader assets in the same
 * folder. Find gives a look even for an unknown name, so that test asks Knows to detect a missing
 * entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/files.h"
#include "engine/render/gl/shader_table.h"

using namespace engine;

namespace {

// The environment variable wins at run time, and the path compiled in under the same name is used
// when it is unset. This lets a moved source tree be tested without a rebuild.
std::string ProjectFile(const std::string& relative) {
  const char* root = std::getenv("ZANTHE_SOURCE_DIR");
  return std::string(root != nullptr ? root : ZANTHE_SOURCE_DIR) + "/" + relative;
}

TEST(ShaderTableTest, EntriesTakeTheirProgramsStateAndTheirOwnChanges) {
  std::string error;
  const auto table = ShaderTable::Parse(*ParseJson(R"({"type": "ShaderTable", "default": "UnlitColor",
      "shaders": {"Fx/Glow": {"program": "Additive", "color": "_TintColor"},
                  "Fx/Mask": {"program": "StencilWrite", "stencilRef": 3},
                  "Fx/Flat": {"program": "Lit", "blend": "Alpha", "cull": false},
                  "Fx/Column": {"program": "Lit", "bandStart": "_From", "bandEnd": "_To", "panner": "_Slide"},
                  "Fx/Twice": {"program": "StencilWrite",
                               "passes": [{"program": "StencilWrite"}, {"program": "StencilWrite", "stencilRef": 0}]}}})"),
                                        &error);
  ASSERT_TRUE(table) << error;
  const ShaderLook& glow = table->Find("Fx/Glow");
  EXPECT_EQ(glow.program, GlProgram::Additive);
  // The entry does not mention a blend, so this value comes from its program. The same goes for
  // the texture name below.
  EXPECT_EQ(glow.blend, GlBlend::Additive);
  EXPECT_EQ(glow.color, "_TintColor");
  EXPECT_EQ(glow.texture, "_MainTex");
  EXPECT_EQ(table->Find("Fx/Mask").stencil, GlStencil::Write);
  EXPECT_EQ(table->Find("Fx/Mask").stencilRef, 3);
  // Here the entry's own blend and cull replace what the Lit program would have set.
  EXPECT_EQ(table->Find("Fx/Flat").blend, GlBlend::Alpha);
  EXPECT_FALSE(table->Find("Fx/Flat").cull);
  EXPECT_TRUE(table->Find("Fx/Flat").bandStart.empty());
  EXPECT_EQ(table->Find("Fx/Column").bandStart, "_From");
  EXPECT_EQ(table->Find("Fx/Column").bandEnd, "_To");
  EXPECT_EQ(table->Find("Fx/Column").panner, "_Slide");
  // A chosen pass takes its own look; no pass, or one past the list, the entry's.
  const ShaderLook& twice = table->Find("Fx/Twice");
  // The first pass gives no stencilRef and gets 1, while the second sets 0 explicitly. A zero in
  // the file must therefore not be treated as absent.
  EXPECT_EQ(twice.Pass(0).stencilRef, 1);
  EXPECT_EQ(twice.Pass(1).stencilRef, 0);
  // Comparing addresses shows that Pass returns the entry itself and not an equal copy. An entry
  // without a pass list does this for index 0 as well.
  EXPECT_EQ(&twice.Pass(-1), &twice);
  EXPECT_EQ(&twice.Pass(2), &twice);
  EXPECT_EQ(&glow.Pass(0), &glow);
  // A program's own name needs no entry; anything else takes the default.
  EXPECT_EQ(table->Find("ScreenColor").program, GlProgram::ScreenColor);
  // The depth test is off by default for this program, which lets a screen colour cover geometry
  // nearer to the camera.
  EXPECT_FALSE(table->Find("ScreenColor").ztest);
  EXPECT_EQ(table->Find("Fx/Unknown").program, GlProgram::UnlitColor);
  EXPECT_TRUE(table->Knows("Fx/Glow"));
  EXPECT_TRUE(table->Knows("Reveal"));
  EXPECT_FALSE(table->Knows("Fx/Unknown"));
}

TEST(ShaderTableTest, ABrokenTableIsRefusedWithItsReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Every text here is valid JSON, which matters because the parse result is dereferenced
  // unchecked below. The faults are in the content only. Passes are counted from 0, so "pass 1" in
  // the last reason is the second entry of the list.
  const Case cases[] = {
      {R"({"type": "Material"})", "not a \"ShaderTable\" object"},
      {R"({"type": "ShaderTable", "default": "Glitter"})", "\"default\" is not a program name"},
      {R"({"type": "ShaderTable", "shaders": []})", "\"shaders\" must be an object"},
      {R"({"type": "ShaderTable", "shaders": {"A": {}}})", "shader 'A': an entry needs a \"program\""},
      {R"({"type": "ShaderTable", "shaders": {"A": {"program": "Glitter"}}})",
       "shader 'A': \"program\" is not one of the known names"},
      {R"({"type": "ShaderTable", "shaders": {"A": {"program": "Lit", "blend": 2}}})",
       "shader 'A': \"blend\" is not one of the known names"},
      {R"({"type": "ShaderTable", "shaders": {"A": {"program": "StencilTest", "stencilRef": 300}}})",
       "shader 'A': \"stencilRef\" must be 0 to 255"},
      {R"({"type": "ShaderTable", "shaders": {"A": {"program": "Lit", "colorSet": "_set", "colorSetColumn": -1}}})",
       "shader 'A': \"colorSetColumn\" must not be negative"},
      {R"({"type": "ShaderTable", "shaders": {"A": {"program": "Lit", "bandStart": "_From"}}})",
       "shader 'A': \"bandStart\" and \"bandEnd\" come together"},
      {R"({"type": "ShaderTable", "shaders": {"A": {"program": "Lit", "passes": {}}}})",
       "shader 'A': \"passes\" must be a list of entries"},
      {R"({"type": "ShaderTable", "shaders": {"A": {"program": "Lit", "passes": [{"program": "Lit"}, {}]}}})",
       "shader 'A': pass 1: an entry needs a \"program\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ShaderTable::Parse(*ParseJson(c.json), &error)) << c.json;
    // The whole message is compared, so a change of wording in the parser has to be repeated in
    // this table.
    EXPECT_EQ(error, c.reason) << c.json;
  }
}

TEST(ShaderTableTest, TheGamesTableCoversEveryShaderAsset) {
  std::string error;
  const auto table = ShaderTable::Load(ProjectFile("assets/shaders/shader_table.json"), &error);
  ASSERT_TRUE(table) << error;
  int shaders = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ProjectFile("assets/shaders"))) {
    // The table file lies in the same folder and must not be taken for a shader asset.
    if (!entry.path().string().ends_with(".shader.json")) continue;
    const auto text = Files::ReadText(entry.path().string());
    const auto json = text ? ParseJson(*text) : std::nullopt;
    // Stops on both an unreadable file and text that does not parse, since either leaves json
    // empty.
    ASSERT_TRUE(json) << entry.path();
    const std::string name = GetOr<std::string>(*json, "name", "");
    EXPECT_TRUE(table->Knows(name)) << name << " of " << entry.path();
    ++shaders;
  }
  // Without a lower bound the loop would also pass on a folder where no asset matched the suffix.
  EXPECT_GE(shaders, 4);
  EXPECT_EQ(table->Find("Zanthe/Overlay").program, GlProgram::ScreenColor);
  EXPECT_EQ(table->Find("Zanthe/LoadingReveal").program, GlProgram::Reveal);
  EXPECT_FALSE(ShaderTable::Load(ProjectFile("assets/shaders/missing.json"), &error));
  EXPECT_NE(error.find("cannot read the shader table"), std::string::npos) << error;
}

}  // namespace
