/*
 * Checks how assets are found, loaded and shared, using small files and a data asset type defined
 * here. A path goes through AssetDatabase to the loader registered for its JSON type or file
 * extension, and later loads of the same path give back the same object. Resources sits beside
 * this with names that carry no extension, both at once and through a worker pool. The fixture
 * registers the types before each test body, since loading a file depends on its type being known.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/platform/files.h"
#include "engine/platform/worker_pool.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/data_asset_type.h"
#include "engine/scene/resources.h"
#include "engine/scene/template_asset.h"
#include "tests/engine/scene/scene_test_support.h"

using namespace engine;
using namespace scene_test;

namespace {

// A data asset whose defaults differ from the values in level.asset.json, so a field that was not
// read shows up in the test.
class TestLevel : public DataAsset {
  ENGINE_OBJECT(TestLevel, DataAsset)

 public:
  std::string levelName;
  int buildIndex = -1;
  Handle<Material> material;
  int wakes = 0;  // run-time state, not in the file

  // The strings are the keys looked up in the file. A field left out here, such as wakes, is
  // neither read nor overwritten by loading.
  template <class V>
  void Visit(V& v) {
    v("levelName", levelName);
    v("buildIndex", buildIndex);
    v("material", material);
  }

 protected:
  void Awake() override { ++wakes; }
};

class AssetDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    RegisterDataAsset<TestLevel>("TestLevel");
  }
  Runtime runtime{RuntimeOptions{0.02f}};
};

TEST_F(AssetDatabaseTest, DataAssetsLoadOnceWakeOnceAndKeepRunTimeState) {
  auto* level = AssetDatabase::Load<TestLevel>("data/level.asset.json");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->levelName, "Kitchen");
  EXPECT_EQ(level->buildIndex, 3);
  EXPECT_EQ(level->material.Get(), AssetDatabase::Load("materials/red.mat.json"));
  EXPECT_EQ(level->wakes, 1);
  // The file still says 3. Getting 9 after the second load shows that the object was reused and
  // not read again.
  level->buildIndex = 9;
  EXPECT_EQ(AssetDatabase::Load<TestLevel>("data/level.asset.json"), level);
  EXPECT_EQ(level->buildIndex, 9);
  EXPECT_EQ(level->wakes, 1);
}

TEST_F(AssetDatabaseTest, RenderAssetsReadTheirFiles) {
  auto* m = AssetDatabase::Load<Material>("materials/red.mat.json");
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->shader(), nullptr);
  EXPECT_EQ(m->shader()->name(), "Test/Unlit");
  EXPECT_EQ(Shader::Find("Test/Unlit"), m->shader());
  EXPECT_EQ(m->color(), Color::Red());
  EXPECT_FLOAT_EQ(m->GetFloat("_Alpha"), 0.25f);
  EXPECT_TRUE(m->IsKeywordEnabled("HEAVY_BLOB"));
  EXPECT_EQ(m->GetVectorArray("_BlobPositions").size(), 2u);
  auto* tex = dynamic_cast<Texture2D*>(m->mainTexture());
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->GetPixel32(0, 0), Color32(0, 0, 0, 255));
  EXPECT_EQ(tex->GetPixel32(1, 0), Color32(255, 255, 255, 255));
  EXPECT_EQ(tex->GetPixel32(5, 5), Color32(0, 0, 0, 255));  // clamped to (1, 1)
}

TEST_F(AssetDatabaseTest, MissingWrongTypeAndUnsafePathsGiveNothing) {
  // The loads below fail on purpose, so log echo is off until the end of the test.
  Debug::SetEcho(false, false);
  std::string error;
  EXPECT_EQ(AssetDatabase::Load("materials/none.mat.json", &error), nullptr);
  EXPECT_NE(error.find("not found"), std::string::npos);
  EXPECT_EQ(AssetDatabase::Load<Texture2D>("materials/red.mat.json", &error), nullptr);
  EXPECT_NE(error.find("not a Texture2D"), std::string::npos);
  // These cover a step out of the root, an absolute path, a doubled slash, a backslash and a
  // leading dot segment.
  for (const char* bad : {"../secret.json", "/etc/passwd", "a//b.json", "a\\b.json", "./x.json", ""}) {
    EXPECT_EQ(AssetDatabase::Load(bad, &error), nullptr) << bad;
  }
  Debug::SetEcho(false, true);
}

TEST_F(AssetDatabaseTest, SubAssetsAreReachedThroughTheirParent) {
  // The loader returns the parent and hands its child to the context under a name. If the child
  // cannot be added it returns null, so the whole load fails.
  AssetDatabase::RegisterJsonType("TestMixer", [](const Json&, AssetLoadContext& ctx, std::string* error) {
    auto mixer = std::make_unique<TextAsset>("mixer");
    if (!ctx.AddSubAsset("music", std::make_unique<TextAsset>("music group"), error)) return std::unique_ptr<Asset>();
    return std::unique_ptr<Asset>(std::move(mixer));
  });
  // The part before # is the file to load and the part after it is the name given to AddSubAsset.
  auto* group = AssetDatabase::Load<TextAsset>("audio/main.mixer.json#music");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->text(), "music group");
  EXPECT_EQ(group->path(), "audio/main.mixer.json#music");
  // Asking for the child has loaded the parent as well, under its own path.
  EXPECT_NE(AssetDatabase::Find("audio/main.mixer.json"), nullptr);
  EXPECT_EQ(AssetDatabase::Load("audio/main.mixer.json#drums"), nullptr);
}

TEST_F(AssetDatabaseTest, FileLoadersGoByTheLongestExtension) {
  // Both extensions match hello.probe.txt. This loader always fails, so choosing it would leave
  // probe null below.
  AssetDatabase::RegisterFileType(".txt", [](const std::string&, AssetLoadContext&, std::string* error) {
    *error = "the plain loader must not be chosen";
    return std::unique_ptr<Asset>();
  });
  AssetDatabase::RegisterFileType(".probe.txt", [](const std::string& full, AssetLoadContext&, std::string*) {
    return std::unique_ptr<Asset>(std::make_unique<TextAsset>(Files::ReadText(full).value_or("")));
  });
  auto* probe = AssetDatabase::Load<TextAsset>("data/hello.probe.txt");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->text(), "hello probe\n");
  EXPECT_EQ(probe->name(), "hello");
  std::string error;
  // The probe loader would turn an unreadable file into an asset with no text, so this error shows
  // that a missing file is caught without relying on the loader.
  EXPECT_EQ(AssetDatabase::Load("data/missing.probe.txt", &error), nullptr);
  EXPECT_NE(error.find("not found"), std::string::npos);
}

TEST_F(AssetDatabaseTest, ResourcesFindPathsWithoutExtensions) {
  auto* text = Resources::Load<TextAsset>("PlatformData");
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->text().find("desktop"), std::string::npos);
  EXPECT_NE(Resources::Load<Template>("ui/Banner"), nullptr);
  EXPECT_EQ(Resources::Load<Template>("ui/Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<Template>("../scenes/a.scene"), nullptr);
  Debug::SetEcho(false, false);
  EXPECT_EQ(Resources::Load<Material>("PlatformData"), nullptr);  // exists, but not a material
  Debug::SetEcho(false, true);
}

TEST_F(AssetDatabaseTest, AsyncResourcesCompleteWithTheAsset) {
  WorkerPool pool(1);
  auto request = Resources::LoadAsync<Template>("ui/Banner", &pool);
  // The request may still be running on the worker until this returns.
  pool.WaitAll();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->Get<Template>(), Resources::Load<Template>("ui/Banner"));
  auto missing = Resources::LoadAsync<Template>("ui/Nothing", &pool);
  // There is no wait here: a request for a name that does not exist is already done when it is
  // returned.
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset(), nullptr);
}

}  // namespace
