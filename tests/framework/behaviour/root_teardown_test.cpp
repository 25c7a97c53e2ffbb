// A scene change tears masters down one object at a time; a master that reads the root's
// master list while it is torn down must never reach one already freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "framework/behaviour/root_behaviour.h"

using namespace zanthe;

namespace {

std::vector<std::string>* gSeen = nullptr;

// What the list holds as this master sees it: a label per live master, "-" per dead entry.
std::string ReadList() {
  std::string seen;
  for (const engine::Handle<MasterBehaviour>& entry : Root::MasterBehaviours()) {
    const MasterBehaviour* m = entry.Get();
    seen += m != nullptr ? m->name() : "-";
  }
  return seen;
}

class ListReadingMaster : public MasterBehaviour {
  ENGINE_OBJECT(ListReadingMaster, MasterBehaviour)
 public:
  std::string label;
  template <class V>
  void Visit(V& v) {
    v("label", label);
  }
  void Unsetup() override { gSeen->push_back(label + ":" + ReadList()); }
};

class ListReadingRoot : public RootBehaviour<ListReadingRoot> {
  ENGINE_OBJECT(ListReadingRoot, RootBehaviour<ListReadingRoot>)
 public:
  void Unsetup() override { gSeen->push_back("root:" + ReadList()); }
};

std::string Fixture(const std::string& name) {
  return std::string(ZANTHE_SOURCE_DIR) + "/tests/framework/behaviour/fixtures/" + name;
}

class RootTeardownTest : public ::testing::Test {
 protected:
  RootTeardownTest() {
    gSeen = &seen;
    engine::RegisterComponent<ListReadingMaster>("ListReadingMaster");
    engine::RegisterComponent<ListReadingRoot>("ListReadingRoot");
  }
  ~RootTeardownTest() override {
    runtime.Shutdown();
    gSeen = nullptr;
  }
  std::string Load(const std::string& scene) {
    return engine::SceneManager::LoadSceneFileNow(Fixture(scene), scene);
  }

  std::vector<std::string> seen;
  engine::Runtime runtime{engine::RuntimeOptions{0.02f}};
};

}  // namespace

TEST_F(RootTeardownTest, MastersReadingTheListDuringASceneChangeSeeOnlyWhatIsStillThere) {
  ASSERT_EQ(Load("masters.scene.json"), "");
  runtime.Frame(0.02f);
  runtime.Frame(0.02f);
  ASSERT_EQ(Root::MasterBehaviours().size(), 3u);
  ASSERT_EQ(Load("empty.scene.json"), "");
  // Last root first; every object is already being destroyed, so no entry reads as live, and
  // each master leaves the list as it goes.
  EXPECT_EQ(seen, (std::vector<std::string>{"c:---", "b:--", "a:-", "root:"}));
  EXPECT_TRUE(Root::MasterBehaviours().empty());
}
