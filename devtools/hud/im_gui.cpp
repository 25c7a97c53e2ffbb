/*
 * Lets callers poll for widgets each frame by label, and keeps a container per label between the
 * polls. A call goes through Find, which makes or reuses the container and stamps it with the
 * frame; the widget's callbacks write the player's change and its frame into that container.
 * Resolve then decides between the player's value and the caller's. EndOfFrameUpdate has to run
 * after the frame's calls, since it removes each container that was not stamped in that frame.
 */
#include "devtools/hud/im_gui.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "devtools/hud/debug_gui.h"
#include "devtools/hud/debug_manager.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace zanthe {
namespace {

// The two dropdown kinds share DropdownContainer but stay apart here: they choose their panel
// differently, and a label used for one is refused for the other.
enum class Kind { Button, Toggle, Slider, Dropdown, DropdownEnum, Text };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Button: return "button";
    case Kind::Toggle: return "toggle";
    case Kind::Slider: return "slider";
    case Kind::Dropdown: return "dropdown";
    case Kind::DropdownEnum: return "enumeration dropdown";
    case Kind::Text: return "text";
  }
  return "widget";
}

// One widget, under its label. Values are kept here; the widget's callbacks reach the container
// weakly, since the widget may outlive the table (the builder goes first).
class UIContainer : public std::enable_shared_from_this<UIContainer> {
 public:
  UIContainer(Kind kind, std::string label) : kind(kind), _label(std::move(label)) {}
  virtual ~UIContainer() = default;

  const Kind kind;
  int calledFrame = -1;
  // Far below the usual frame numbers, so a new container doesn't read as changed by the player.
  int _pressedFrame = -1000;
  // Reads null once the object is gone, which makes the next Touch build the widget anew with the
  // stored value.
  engine::Handle<engine::GameObject> widget;
  std::string _panelID;
  std::string _label;

  // Makes the widget with the builder; null when it could not.
  virtual engine::Component* MakeWidget(DebugGUI& builder) = 0;

  void Touch(const std::string& panelID) {
    // Resolved before MakeWidget, which reads _panelID. An existing widget is not moved when a
    // later call names another panel.
    _panelID = DebugGUI::GetPanel(panelID);
    if (widget == nullptr) {
      if (DebugGUI* builder = DebugGUI::Instance()) {
        if (engine::Component* made = MakeWidget(*builder)) widget = made->gameObject();
      }
    }
    calledFrame = DebugGUI::frameCount();
  }
  // Compares frames rather than keeping a flag, so a change expires by itself. With an offset of
  // -1, for example, a call in frame 12 sees a change recorded in frame 11.
  bool ChangedByPlayer() const { return calledFrame + DebugGUI::frameOffset() == _pressedFrame; }

 protected:
  template <class T, class Value>
  auto Recorder(Value T::*field) {
    // shared_from_this needs an owner, so containers must be made with make_shared and MakeWidget
    // must not be called from a constructor. Once the table has dropped the container, the lock
    // gives null and the change is ignored.
    return [weak = std::weak_ptr<UIContainer>(shared_from_this()), field](auto value) {
      if (auto self = std::static_pointer_cast<T>(weak.lock())) {
        self.get()->*field = static_cast<Value>(value);
        self->_pressedFrame = DebugGUI::frameCount();
      }
    };
  }
};

class ButtonContainer : public UIContainer {
 public:
  explicit ButtonContainer(std::string label) : UIContainer(Kind::Button, std::move(label)) {}
  bool _pressed = false;
  engine::Component* MakeWidget(DebugGUI& builder) override {
    auto record = Recorder(&ButtonContainer::_pressed);
    // The wrapper is needed because a button's callback carries no value, while the recorder
    // expects one.
    return builder.Button(_label, [record] { record(true); }, _panelID);
  }
};

class ToggleContainer : public UIContainer {
 public:
  ToggleContainer(std::string label, bool value) : UIContainer(Kind::Toggle, std::move(label)), _toggleValue(value) {}
  bool _toggleValue;
  engine::Handle<engine::Toggle> _toggle;
  engine::Component* MakeWidget(DebugGUI& builder) override {
    _toggle = builder.Toggle(_label, Recorder(&ToggleContainer::_toggleValue), _toggleValue, _panelID);
    return _toggle.Get();
  }
};

class SliderContainer : public UIContainer {
 public:
  // The range is fixed by the first call: Find uses these arguments only when it makes the
  // container, and ignores them for a label it already has.
  SliderContainer(std::string label, float value, float min, float max)
      : UIContainer(Kind::Slider, std::move(label)), _value(value), _min(min), _max(max) {}
  float _value, _min, _max;
  engine::Handle<engine::Slider> _slider;
  engine::Component* MakeWidget(DebugGUI& builder) override {
    _slider = builder.Slider(_label, _min, _max, Recorder(&SliderContainer::_value), _value, _panelID);
    return _slider.Get();
  }
};

class DropdownContainer : public UIContainer {
 public:
  // As with the slider's range, options passed by later calls don't reach an existing container.
  DropdownContainer(std::string label, Kind kind, std::vector<std::string> options, int selected)
      : UIContainer(kind, std::move(label)), _options(std::move(options)), _selectedValue(selected) {}
  std::vector<std::string> _options;
  int _selectedValue;
  engine::Handle<engine::Dropdown> _dropdown;
  engine::Component* MakeWidget(DebugGUI& builder) override {
    // The plain dropdown always goes to the default panel.
    const std::string panel = kind == Kind::Dropdown ? std::string() : _panelID;
    _dropdown = builder.Dropdown(_label, _options, Recorder(&DropdownContainer::_selectedValue), _selectedValue, panel);
    return _dropdown.Get();
  }
};

class TextContainer : public UIContainer {
 public:
  TextContainer(std::string label, std::string text) : UIContainer(Kind::Text, std::move(label)), _textValue(std::move(text)) {}
  std::string _textValue;
  engine::Handle<engine::Text> _text;
  engine::Component* MakeWidget(DebugGUI& builder) override {
    _text = builder.Text(_label, _textValue, _panelID);
    return _text.Get();
  }
};

// Keyed by label alone, so the same label and kind used in two panels is one widget with one
// value.
std::map<std::string, std::shared_ptr<UIContainer>>& Containers() {
  static std::map<std::string, std::shared_ptr<UIContainer>> containers;
  return containers;
}
std::set<std::string>& ReportedMismatches() {
  static std::set<std::string> reported;
  return reported;
}

// The container of that label and kind, made (with its widget) on first use and touched; null
// when the label belongs to another kind of widget.
template <class C, class... Args>
C* Find(Kind kind, const std::string& label, const std::string& panelID, Args&&... args) {
  auto& containers = Containers();
  auto it = containers.find(label);
  if (it == containers.end()) {
    // Stored before Touch runs, so the container already has its shared owner when the widget's
    // callbacks are made.
    it = containers.emplace(label, std::make_shared<C>(label, std::forward<Args>(args)...)).first;
  } else if (it->second->kind != kind) {
    // Insert succeeds only the first time, so a mismatch that is polled every frame is logged once
    // per label.
    if (ReportedMismatches().insert(label).second) {
      engine::Debug::LogError("ImGUI: the label '" + label + "' is a " + KindName(it->second->kind) +
                              ", not a " + KindName(kind) + "; use another label");
    }
    // Returns without Touch, so the wrong kind of call doesn't keep the other widget alive.
    return nullptr;
  }
  it->second->Touch(panelID);
  // The kind was checked above, and each kind is made with a single container class, so the cast
  // holds.
  return static_cast<C*>(it->second.get());
}

// While the HUD is hidden, calls that stop here don't touch their containers, so the next
// EndOfFrameUpdate removes them.
bool Shown() { return DebugManager::isHudActive() && DebugGUI::Instance() != nullptr; }

// The shared rule of the value widgets: the player's change wins, else the caller's value is
// pushed into the widget.
template <class C, class T, class Push>
T Resolve(C& c, T C::*stored, T value, Push push) {
  // Say 0.5 is stored and the player drags to 0.8: the next poll returns 0.8. A caller that keeps
  // the result passes 0.8 from then on and nothing changes; one that still passes 0.5 gets 0.5
  // back a frame later, and the widget follows.
  if (c.ChangedByPlayer() || c.*stored == value) return c.*stored;
  c.*stored = value;
  push(value);
  return value;
}

int ResolveDropdown(Kind kind, const std::string& label, const std::vector<std::string>& options, int selected,
                    const std::string& panelID) {
  if (!Shown()) return selected;
  auto* c = Find<DropdownContainer>(kind, label, panelID, kind, options, selected);
  if (c == nullptr) return selected;
  return Resolve(*c, &DropdownContainer::_selectedValue, selected, [c](int v) {
    // Set without notifying, since the callback would record the caller's own value as a change by
    // the player.
    if (c->_dropdown) c->_dropdown->SetValueWithoutNotify(v);
  });
}

}  // namespace

bool ImGUI::Button(const std::string& label, const std::string& panelID) {
  if (!Shown()) return false;
  auto* c = Find<ButtonContainer>(Kind::Button, label, panelID);
  // The same test as ChangedByPlayer, because Find has just set calledFrame to the current frame.
  return c != nullptr && c->_pressedFrame == DebugGUI::frameCount() + DebugGUI::frameOffset();
}

bool ImGUI::Toggle(const std::string& label, bool value, const std::string& panelID) {
  if (!Shown()) return value;
  auto* c = Find<ToggleContainer>(Kind::Toggle, label, panelID, value);
  if (c == nullptr) return value;
  return Resolve(*c, &ToggleContainer::_toggleValue, value, [c](bool v) {
    if (c->_toggle) c->_toggle->SetIsOnWithoutNotify(v);
  });
}

float ImGUI::Slider(const std::string& label, float initialValue, float min, float max, float value,
                    const std::string& panelID) {
  // Positive infinity marks a call without a caller's value: the slider's own value is returned
  // and nothing is pushed.
  const bool readOnly = std::isinf(value) && value > 0;
  // A read-only call goes on even while the HUD is hidden, so its container stays touched and the
  // player's setting keeps applying.
  if (!readOnly && !Shown()) return value;
  if (DebugGUI::Instance() == nullptr) return readOnly ? initialValue : value;
  auto* c = Find<SliderContainer>(Kind::Slider, label, panelID, initialValue, min, max);
  if (c == nullptr) return readOnly ? initialValue : value;
  if (readOnly) return c->_value;
  return Resolve(*c, &SliderContainer::_value, value, [c](float v) {
    if (c->_slider) c->_slider->SetValueWithoutNotify(v);
  });
}

float ImGUI::Slider(const std::string& label, float initialValue, float min, float max, const std::string& panelID) {
  return Slider(label, initialValue, min, max, std::numeric_limits<float>::infinity(), panelID);
}

int ImGUI::Dropdown(const std::string& label, const std::vector<std::string>& options, int selected,
                    const std::string& panelID) {
  return ResolveDropdown(Kind::Dropdown, label, options, selected, panelID);
}

// The names table puts the member of value i at position i, so the member's index is its value.
int ImGUI::DropdownEnum(const std::string& label, const std::vector<std::string>& names, int selected,
                        const std::string& panelID) {
  return ResolveDropdown(Kind::DropdownEnum, label, names, selected, panelID);
}

void ImGUI::Text(const std::string& label, const std::string& text, const std::string& panelID) {
  if (!Shown()) return;
  auto* c = Find<TextContainer>(Kind::Text, label, panelID, text);
  // On the first call the container was made with this same text, so there is nothing left to
  // push.
  if (c == nullptr || c->_textValue == text) return;
  c->_textValue = text;
  if (c->_text) c->_text->text = text;
}

std::string ImGUI::GetPanel(const std::string& panelID) { return DebugGUI::GetPanel(panelID); }

void ImGUI::EndOfFrameUpdate() {
  std::vector<std::string> _containersToDestroy;
  for (auto& [label, container] : Containers()) {
    // A container last called in frame 40 goes at the end of frame 41. Its value goes too, so a
    // later call starts again from what the caller passes.
    if (container->calledFrame >= DebugGUI::frameCount()) continue;
    if (engine::GameObject* object = container->widget.Get()) engine::Object::Destroy(object);
    container->widget.Reset();
    container->_panelID.clear();
    _containersToDestroy.push_back(label);
  }
  // Erased in a second pass, because erasing the current element inside the loop over the map
  // would invalidate its iterator.
  for (const std::string& label : _containersToDestroy) Containers().erase(label);
}

void ImGUI::Destroy() {
  // Drops the containers without destroying their widgets; a callback that fires later finds its
  // weak reference empty.
  Containers().clear();
  ReportedMismatches().clear();
}

std::size_t ImGUI::widgetCount() { return Containers().size(); }

}  // namespace zanthe
