#pragma once
// A choice among texts. A click opens the list of options under the dropdown (one row of
// itemHeight pixels each, as wide as the dropdown, drawn over every canvas); while it is open
// the next press goes to the list: on a row it chooses that option, anywhere else it only
// closes the list. The caption text shows the chosen option. SetValue raises onValueChanged
// when the choice changes; SetValueWithoutNotify and option changes never do. The value stays
// inside the options (0 with none).
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class GuiDrawList;

class Dropdown : public Selectable {
  ENGINE_OBJECT(Dropdown, Selectable)

 public:
  Handle<Text> captionText;
  float itemHeight = 30.0f;
  Color itemColor = Color::White();
  Color selectedItemColor{0.8f, 0.8f, 0.8f, 1.0f};
  Event<int> onValueChanged;

  const std::vector<std::string>& options() const { return options_; }
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& options);
  int value() const { return value_; }
  void SetValue(int value);
  void SetValueWithoutNotify(int value);

  void Show();
  void Hide();
  bool isShowing() const;
  // The open list's row for an option, in GUI pixels.
  Rect ItemRect(int index) const;

  // The dropdown whose list is open, if any (one at a time).
  static Dropdown* open();
  void DrawList(GuiDrawList& list) const;

  template <class V>
  void Visit(V& v) {
    Selectable::Visit(v);
    v("captionText", captionText);
    v("itemHeight", itemHeight);
    v("itemColor", itemColor);
    v("selectedItemColor", selectedItemColor);
    v("options", options_);
    v("value", value_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& pointer) override;

 private:
  friend class EventSystem;
  // A press while the list is open.
  void OnListPress(Vector2 position);
  void Set(int value, bool notify);
  void ShowCaption() const;

  std::vector<std::string> options_;
  int value_ = 0;
};

}  // namespace engine
