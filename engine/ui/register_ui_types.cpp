/*
 * Ties the names used in scene files to the widget classes, and font file extensions to the font
 * loader. The strings are the lookup keys, so renaming a class should leave its string alone.
 * Graphic and Selectable are not listed, as they cannot be created by themselves.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/gui/font.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

void RegisterUiTypes() {
  RegisterComponent<RectTransform>("RectTransform");
  RegisterComponent<Canvas>("Canvas");
  RegisterComponent<EventSystem>("EventSystem");
  RegisterComponent<Image>("Image");
  RegisterComponent<Text>("Text");
  RegisterComponent<Button>("Button");
  RegisterComponent<Toggle>("Toggle");
  RegisterComponent<Slider>("Slider");
  RegisterComponent<Dropdown>("Dropdown");
  RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
  // Both extensions share one loader, which passes on the error string and needs nothing from the
  // load context.
  for (const char* ext : {".ttf", ".otf"}) {
    AssetDatabase::RegisterFileType(ext, [](const std::string& file, AssetLoadContext&, std::string* e) -> std::unique_ptr<Asset> {
      return Font::Load(file, e);
    });
  }
}

}  // namespace engine
