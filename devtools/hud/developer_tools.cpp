#include "devtools/hud/developer_tools.h"

#include "devtools/hud/debug_gui.h"
#include "devtools/hud/debug_manager.h"
#include "devtools/hud/hud_templates.h"
#include "devtools/hud/im_gui.h"
#include "devtools/log/log_entry.h"
#include "devtools/log/log_handler.h"
#include "devtools/log/log_viewer.h"
#include "devtools/stats/fps_counter.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace zanthe {
namespace {

engine::Handle<engine::GameObject> gRoot;

// Drawn over every canvas of the game.
constexpr int kSortingOrder = 1000;
// Before any immediate widget caller's Update.
constexpr int kBuilderOrder = -1000;
// After every immediate widget caller's Update: a player's change made in a frame is then seen
// by the callers' next poll, and not overwritten by their value in the same frame.
constexpr int kEventSystemOrder = 1000;
constexpr float kBelowCounter = 40.0f;

engine::GameObject* BuildPanels(engine::GameObject& hud, DebugGUI& builder) {
  engine::GameObject* panels = hud_templates::Child("Panels", hud);
  hud_templates::Stretch(*panels, 10.0f);
  // Below the FPS counter's two lines.
  auto* area = panels->GetComponent<engine::RectTransform>();
  area->sizeDelta.y -= kBelowCounter;
  area->anchoredPosition.y = kBelowCounter / 2.0f;
  auto* beside = panels->AddComponent<engine::GridLayoutGroup>();
  beside->cellSize = {hud_templates::kPanelWidth, hud_templates::kPanelHeight};
  beside->spacing = {10.0f, 10.0f};
  engine::GameObject* defaultPanel = hud_templates::Panel("Debug", *panels);
  builder.panelGroup = defaultPanel->GetComponent<engine::GridLayoutGroup>();
  return panels;
}

}  // namespace

engine::GameObject* DeveloperTools::Install() {
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.SetExecutionOrder("DebugGUI", kBuilderOrder);
  runtime.SetExecutionOrder("EventSystem", kEventSystemOrder);
  engine::GameObject* root = engine::GameObject::Create("DeveloperTools");
  root->SetActive(false);  // wakes below in component order: the builder before the manager
  hud_templates::Stretch(*root, 0.0f);
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<engine::EventSystem>();
  auto* builder = root->AddComponent<DebugGUI>();
  auto* manager = root->AddComponent<DebugManager>();

  engine::GameObject* templates = hud_templates::Child("Templates", *root);
  templates->SetActive(false);
  hud_templates::MakeWidgetTemplates(*builder, *templates);

  manager->FPSCounter = hud_templates::Child("FPSCounter", *root);
  manager->FPSCounter->AddComponent<FPSCounter>();
  manager->FPSCounter->SetActive(false);
  manager->Logger = hud_templates::MakeLogConsole(*root);
  manager->Logger->SetActive(false);
  manager->HUD = hud_templates::Child("HUD", *root);
  hud_templates::Stretch(*manager->HUD, 0.0f);
  BuildPanels(*manager->HUD, *builder);

  runtime.DontDestroyOnLoad(root);
  root->SetActive(true);
  gRoot = root;
  return root;
}

engine::GameObject* DeveloperTools::root() { return gRoot.Get(); }

void ResetDevtoolsStatics() {
  gRoot.Reset();
  ImGUI::Destroy();
  DebugGUI::ResetForTests();
  DebugManager::ResetForTests();
  LogViewer::ResetForTests();
  LogEntry::ResetForTests();
  LogHandler::ResetForTests();
}

}  // namespace zanthe
