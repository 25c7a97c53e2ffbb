/*
 * Owns a scene's root objects in order. Take hands a root's ownership out without touching its
 * parent or scene fields; Adopt takes ownership in, clears the parent and stamps this scene on the
 * whole subtree.
 */
#include "engine/object/scene.h"

#include <algorithm>

#include "engine/object/game_object.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  while (!roots_.empty()) roots_.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) {
    if (!r->IsDestroyed()) out.push_back(r.get());
  }
  return out;
}

// Searched from the back: a teardown takes the last root first, so each take is at the end.
std::unique_ptr<GameObject> Scene::Take(GameObject* root) {
  auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](const auto& p) { return p.get() == root; });
  if (it == roots_.rend()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  // base() of a reverse iterator points one past its element, so stepping on first lands on the
  // element itself: for index 2, it.base() is 3 and next(it).base() is 2.
  roots_.erase(std::next(it).base());
  return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> root, int index) {
  GameObject* g = root.get();
  auto setScene = [this](auto& self, GameObject& o) -> void {
    o.scene_ = this;
    for (auto& c : o.children_) self(self, *c);
  };
  setScene(setScene, *g);
  g->parent_ = nullptr;
  // The default of -1 and indices at or past the end append; with three roots, index 1 inserts
  // before the second.
  if (index < 0 || static_cast<std::size_t>(index) >= roots_.size()) {
    roots_.push_back(std::move(root));
  } else {
    roots_.insert(roots_.begin() + index, std::move(root));
  }
}

}  // namespace engine
