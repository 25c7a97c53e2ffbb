#pragma once
// The base of everything drawn: materials, sorting, world bounds and visibility.
// Derived renderers (mesh, skinned, sprite, line, trail, particles) supply LocalBounds().
//
// Materials: sharedMaterial(s) are references to materials owned elsewhere (assets or the
// caller). material()/materials() replace a slot's shared material by this renderer's own copy
// of it, made on first access and reused after (so sharedMaterial then reads the copy; assigning
// the original back restores it, and a later material() hands out the same copy again). The
// renderer owns its copies and frees them with itself.
//
// isVisible: whether the world bounds met the view of any enabled camera whose culling mask
// includes this object's layer, as of the last render phase (so reads in Update see the frame
// before).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"
#include "engine/object/behaviour.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Behaviour {
  ENGINE_OBJECT(Renderer, Behaviour)

 public:
  ~Renderer() override;

  // World axis-aligned box: LocalBounds() through the transform (a skinned renderer: around its
  // posed bones). An object-less renderer or one with empty local bounds gives a zero box at its
  // position.
  virtual Bounds bounds() const;
  // In the object's local space; the base draws nothing and returns a zero box at the origin.
  virtual Bounds LocalBounds() const { return {}; }
  bool isVisible() const { return visible_; }

  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);
  std::vector<Material*> sharedMaterials() const;
  void SetSharedMaterials(const std::vector<Material*>& materials);
  // This renderer's copy of the first slot (null when the slot is empty).
  Material* material();
  // Takes `material` as the first slot's shared material (no copy).
  void SetMaterial(Material* material) { SetSharedMaterial(material); }
  // A copy for every slot.
  std::vector<Material*> materials();
  std::size_t materialCount() const { return sharedRefs_.size(); }

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  // Position of the sorting layer in the project settings; unknown names read as "Default".
  int sortingLayerID() const;
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }

  template <class V>
  void Visit(V& v) {
    v("materials", sharedRefs_);
    v("sortingLayerName", sortingLayerName_);
    v("sortingOrder", sortingOrder_);
  }

  // Every live renderer, in creation order (the render phase walks this).
  static const std::vector<Renderer*>& All();

 protected:
  Renderer();

  // The space LocalBounds() is in (the object's own unless overridden, e.g. a root bone's).
  virtual Matrix4x4 BoundsSpace() const;
  // False when there is nothing to draw (no mesh, no sprite): never visible then.
  virtual bool HasContent() const { return true; }
  friend class RenderSystem;

 private:
  struct OwnedCopy {
    Handle<Material> source;
    std::unique_ptr<Material> copy;
  };
  Material* InstanceOf(std::size_t slot);

  std::vector<Handle<Material>> sharedRefs_;
  std::vector<OwnedCopy> copies_;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  MaterialPropertyBlock block_;
  bool visible_ = false;
};

}  // namespace engine
