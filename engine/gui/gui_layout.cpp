/*
 * Records layout calls as a tree and turns it into text entries when the area ends. An entry joins
 * the innermost open group of the innermost area; a group is also pushed on the open stack until
 * its End call pops it. EndArea takes the area off the stack and hands it to Resolver, which adds
 * up sizes from the leaves and assigns rectangles from the root down. Nodes refer to each other by
 * index, so links survive growth of the node vector.
 */
#include "engine/gui/gui_layout.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/gui/gui_state.h"

namespace engine {
namespace {

using detail::LayoutArea;
using detail::LayoutNode;
using Kind = LayoutNode::Kind;

LayoutNode Node(Kind kind) {
  LayoutNode n;
  n.kind = kind;
  return n;
}

LayoutArea* CurrentArea(const char* what) {
  if (!detail::GuiCallAllowed(what)) return nullptr;
  auto& areas = detail::Gui().areas;
  if (areas.empty()) {
    Debug::LogError(std::string(what) + " needs an area");
    return nullptr;
  }
  return &areas.back();
}

void Append(const char* what, LayoutNode node) {
  LayoutArea* area = CurrentArea(what);
  if (area == nullptr) return;
  const bool group = node.kind == Kind::Horizontal || node.kind == Kind::Vertical;
  // Taken before the push, so the parent's new child index names the slot the node is about to
  // fill.
  const int index = static_cast<int>(area->nodes.size());
  area->nodes[static_cast<std::size_t>(area->open.back())].children.push_back(index);
  area->nodes.push_back(std::move(node));
  if (group) area->open.push_back(index);
}

void End(const char* what, Kind kind) {
  LayoutArea* area = CurrentArea(what);
  if (area == nullptr) return;
  // Entry 0 of the open stack is the area's own group, which must stay, so fewer than two means
  // there is nothing to end. A mismatch, such as EndHorizontal while a vertical group is
  // innermost, changes nothing.
  if (area->open.size() < 2 || area->nodes[static_cast<std::size_t>(area->open.back())].kind != kind) {
    Debug::LogError(std::string(what) + " has no group of its kind to end");
    return;
  }
  area->open.pop_back();
}

class Resolver {
 public:
  explicit Resolver(LayoutArea& area) : area_(area) {}

  void Run() { Place(0, area_.rect); }

 private:
  const LayoutNode& At(int i) const { return area_.nodes[static_cast<std::size_t>(i)]; }

  // The natural size of a node inside a group running horizontally or not.
  Vector2 Natural(int i, bool inRow) const {
    const LayoutNode& n = At(i);
    switch (n.kind) {
      case Kind::Label:
        return GUI::CalcSize(n.text, n.style);
      case Kind::Space:
        // A space has length only along its group, so it never widens a column or heightens a row.
        return inRow ? Vector2(n.pixels, 0.0f) : Vector2(0.0f, n.pixels);
      case Kind::Flexible:
        return {};
      case Kind::Horizontal:
      case Kind::Vertical: {
        const bool row = n.kind == Kind::Horizontal;
        Vector2 size;
        for (int c : n.children) {
          const Vector2 s = Natural(c, row);
          // Sizes add up along the group and the largest counts across it: 30 x 10 and 20 x 16
          // need 50 x 16 in a row but 30 x 26 in a column.
          size = row ? Vector2(size.x + s.x, std::max(size.y, s.y)) : Vector2(std::max(size.x, s.x), size.y + s.y);
        }
        return size;
      }
    }
    return {};
  }

  void Place(int i, const Rect& rect) {
    const LayoutNode& n = At(i);
    if (n.kind == Kind::Label) {
      detail::GuiState& s = detail::Gui();
      // The slot is passed whole, because LayoutText itself removes the padding that CalcSize
      // added.
      TextRun run = LayoutText(n.style.ResolvedFont(), n.style.ResolvedSize(), n.text, rect, n.style.alignment,
                               n.style.padding);
      s.pending.AddText(rect, std::move(run), n.color, n.depth);
      return;
    }
    // Spaces draw nothing; they only move the parent's cursor.
    if (n.kind != Kind::Horizontal && n.kind != Kind::Vertical) return;
    const bool row = n.kind == Kind::Horizontal;
    float used = 0.0f;
    int flexible = 0;
    for (int c : n.children) {
      const Vector2 s = Natural(c, row);
      used += row ? s.x : s.y;
      flexible += At(c).kind == Kind::Flexible ? 1 : 0;
    }
    const float room = (row ? rect.width : rect.height) - used;
    // In a column 200 high, labels of 20 and 30 leave 150, so two flexible spaces get 75 each.
    // When the entries need more than the group has, the share is 0 and they run past its end.
    const float share = flexible > 0 ? std::max(0.0f, room) / static_cast<float>(flexible) : 0.0f;
    float cursor = row ? rect.x : rect.y;
    for (int c : n.children) {
      const Vector2 s = Natural(c, row);
      const float along = At(c).kind == Kind::Flexible ? share : (row ? s.x : s.y);
      // Across the group a child gets the full extent, along it only its own length. A row inside
      // a column therefore has spare width for flexible spaces, while a column inside a column
      // gets just its natural height and its flexible spaces come to 0.
      Place(c, row ? Rect(cursor, rect.y, along, rect.height) : Rect(rect.x, cursor, rect.width, along));
      cursor += along;
    }
  }

  LayoutArea& area_;
};

}  // namespace

void GUILayout::BeginArea(const Rect& rect) {
  if (!detail::GuiCallAllowed("GUILayout.BeginArea")) return;
  LayoutArea area;
  area.rect = rect;
  detail::Gui().areas.push_back(std::move(area));
}

void GUILayout::EndArea() {
  LayoutArea* area = CurrentArea("GUILayout.EndArea");
  if (area == nullptr) return;
  // Only reported: the unfinished group is already in the tree and is still laid out.
  if (area->open.size() > 1) Debug::LogError("GUILayout.EndArea: a group was begun and not ended");
  // Moved out first because pop_back destroys the element that area points to, and Resolver keeps
  // a reference while it runs.
  LayoutArea done = std::move(*area);
  detail::Gui().areas.pop_back();
  Resolver(done).Run();
}

void GUILayout::BeginHorizontal() { Append("GUILayout.BeginHorizontal", Node(Kind::Horizontal)); }
void GUILayout::EndHorizontal() { End("GUILayout.EndHorizontal", Kind::Horizontal); }
void GUILayout::BeginVertical() { Append("GUILayout.BeginVertical", Node(Kind::Vertical)); }
void GUILayout::EndVertical() { End("GUILayout.EndVertical", Kind::Vertical); }

void GUILayout::Label(std::string_view text, const GUIStyle& style) {
  const detail::GuiState& s = detail::Gui();
  LayoutNode n = Node(Kind::Label);
  // Copied because the node is read at EndArea, when the caller's text may be gone. Colour and
  // depth are taken now for the same reason: the state may change before then.
  n.text = std::string(text);
  n.style = style;
  n.color = style.textColor * s.color * s.contentColor;
  n.depth = s.depth;
  Append("GUILayout.Label", std::move(n));
}

void GUILayout::Space(float pixels) {
  LayoutNode n = Node(Kind::Space);
  // A negative space would pull later entries back over earlier ones.
  n.pixels = std::max(0.0f, pixels);
  Append("GUILayout.Space", std::move(n));
}

void GUILayout::FlexibleSpace() { Append("GUILayout.FlexibleSpace", Node(Kind::Flexible)); }

}  // namespace engine
