/*
 * Lists the visible graphics of all canvases from back to front and draws them. Canvases enter a
 * shared registry on construction and leave it on destruction; each query filters and sorts that
 * registry anew. EventSystem walks the same list backwards, so hit testing agrees with what is
 * drawn in front.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/gui/draw_list.h"
#include "engine/object/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

// Never freed, so a canvas destroyed during program exit can still remove itself.
std::vector<Canvas*>& Registry() {
  static auto* all = new std::vector<Canvas*>;
  return *all;
}

bool UnderAnotherCanvas(const Canvas& canvas) {
  for (const GameObject* g = canvas.gameObject()->parent(); g != nullptr; g = g->parent()) {
    if (g->GetComponent<Canvas>() != nullptr) return true;
  }
  return false;
}

std::vector<Canvas*> RootsInDrawOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Registry()) {
    if (c->gameObject() != nullptr && c->isActiveAndEnabled() && !UnderAnotherCanvas(*c)) roots.push_back(c);
  }
  // Stability keeps creation order among equals: A, B, C with orders 1, 0, 1 give B, A, C.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

// Appends parents before children; an inactive or destroyed object drops its whole subtree.
void Collect(const GameObject& g, std::vector<Graphic*>& out) {
  if (!g.activeInHierarchy() || g.IsDestroyed()) return;
  for (const auto& c : g.components()) {
    auto* graphic = ComponentCast<Graphic>(c.get());
    if (graphic != nullptr && graphic->isActiveAndEnabled()) out.push_back(graphic);
  }
  for (const auto& child : g.children()) Collect(*child, out);
}

}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
  std::vector<Graphic*> out;
  for (Canvas* c : RootsInDrawOrder()) Collect(*c->gameObject(), out);
  return out;
}

void Canvas::DrawAll(GuiDrawList& list) {
  for (const Graphic* g : GraphicsInDrawOrder()) g->Draw(list);
  if (const Dropdown* d = Dropdown::open()) d->DrawList(list);
}

}  // namespace engine
