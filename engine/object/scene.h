#pragma once
// A scene owns its root objects in order. Objects kept across loads live in a scene of their own.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  std::size_t rootCount() const { return roots_.size(); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class Runtime;

  std::unique_ptr<GameObject> Take(GameObject* root);
  void Adopt(std::unique_ptr<GameObject> root, int index = -1);

  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
