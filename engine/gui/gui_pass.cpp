/*
 * Builds one frame's draw list in pending and then swaps it into last, where lastFrame reads it.
 * Canvas entries go in first, followed by those of each active drawer, which runs with reset
 * colours and depth inside its own screen-wide area. Ending that area is what lays out and records
 * the drawer's GUILayout entries, so it must happen while drawing is still true.
 */
#include "engine/gui/gui_pass.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/gui/gui_behaviour.h"
#include "engine/gui/gui_layout.h"
#include "engine/gui/gui_state.h"
#include "engine/object/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Catches everything, so a throwing drawer doesn't stop those after it or leave drawing set. What
// it recorded before the throw stays in the list.
void CallOnGui(GuiBehaviour& drawer, void (*call)(GuiBehaviour&)) {
  try {
    call(drawer);
  } catch (const std::exception& e) {
    Debug::LogException(std::string(drawer.GetType().name()) + ".OnGUI on '" + drawer.gameObject()->name() +
                        "': " + e.what());
  } catch (...) {
    Debug::LogException(std::string(drawer.GetType().name()) + ".OnGUI on '" + drawer.gameObject()->name() +
                        "' failed");
  }
}

}  // namespace

void GuiPass::Run() {
  detail::GuiState& s = detail::Gui();
  s.pending.Clear();
  Canvas::DrawAll(s.pending);
  // Entries before this index belong to the canvases and are left out of the depth sort.
  const std::size_t immediateStart = s.pending.size();
  // Drawers made or destroyed by a drawer: the new ones wait for the next pass.
  std::vector<Handle<GuiBehaviour>> drawers(GuiBehaviour::All().begin(), GuiBehaviour::All().end());
  s.drawing = true;
  const Rect screen(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  for (const auto& handle : drawers) {
    // Null when an earlier drawer in this pass destroyed this one.
    GuiBehaviour* drawer = handle.Get();
    if (drawer == nullptr || drawer->gameObject() == nullptr || !drawer->isActiveAndEnabled()) continue;
    detail::ResetDrawerState();
    s.areas.clear();
    GUILayout::BeginArea(screen);
    CallOnGui(*drawer, [](GuiBehaviour& d) { d.OnGUI(); });
    // One open area is the screen's own; more means a BeginArea without its EndArea. The loop
    // below ends them innermost first.
    if (s.areas.size() > 1) Debug::LogError(std::string(drawer->GetType().name()) + ".OnGUI left a layout area open");
    while (!s.areas.empty()) GUILayout::EndArea();
  }
  s.drawing = false;
  detail::ResetDrawerState();
  s.pending.SortByDepth(immediateStart);
  std::swap(s.last, s.pending);  // keeps both lists' storage from frame to frame
  s.pending.Clear();
}

const GuiDrawList& GuiPass::lastFrame() { return detail::Gui().last; }

void GuiPass::Reset() {
  detail::GuiState& s = detail::Gui();
  s.pending.Clear();
  s.last.Clear();
  s.areas.clear();
  s.drawing = false;
  s.lastMisuseFrame = -1;
  detail::ResetDrawerState();
}

}  // namespace engine
