/*
 * Builds widgets under a canvas, plays touches at them and checks callbacks, values, selection,
 * layout and the drawn items. Widget places an object by a GUI rectangle, with y running down from
 * the top. Send queues a touch at a GUI point and Step, from GuiFixture, runs the frames in which
 * the event system handles it. Press, Move and Release each join one touch to one step, so a
 * gesture in a test is a sequence of frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/gui/gui_test_support.h"

namespace engine {
namespace {

using gui_test::GuiFixture;

class WidgetTest : public GuiFixture {
 protected:
  // The GuiFixture base is complete by now, so objects can already be created here.
  WidgetTest() {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    eventSystem = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }

  // An object at a GUI rectangle under `parent` (the canvas by default), with an image that
  // takes presses.
  GameObject* Widget(const char* name, const Rect& r, GameObject* parent = nullptr) {
    // The rectangle is relative to the parent, so a child at (5, 5) sits 5 in from its parent's
    // corner.
    GameObject* g = GameObject::Create(name, (parent != nullptr ? parent : canvas)->transform());
    auto* rt = g->AddComponent<RectTransform>();
    // With both anchors and the pivot on one corner, anchoredPosition is the offset from the
    // parent's corner and sizeDelta is the full size. Anchors set apart would make sizeDelta a
    // difference from the parent's size.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 0);
    rt->anchoredPosition = r.position();
    rt->sizeDelta = r.size();
    g->AddComponent<Image>();
    return g;
  }

  // Finger 0 at a GUI point (touches are y up).
  static void Send(TouchPhase phase, Vector2 gui) {
    // Turns y over: GUI y 0, the top edge, becomes kHeight, the top in touch coordinates.
    Input::Queue(TouchEvent{0, phase, Vector2(gui.x, static_cast<float>(kHeight) - gui.y)});
  }
  void Press(Vector2 at) {
    Send(TouchPhase::Began, at);
    Step();
  }
  void Move(Vector2 to) {
    Send(TouchPhase::Moved, to);
    Step();
  }
  void Release(Vector2 at) {
    Send(TouchPhase::Ended, at);
    Step();
  }
  // Takes two frames, so the button or toggle sees the press before the release arrives.
  void Tap(Vector2 at) {
    Press(at);
    Release(at);
  }
  GameObject* Selected() const { return eventSystem->currentSelectedGameObject(); }

  GameObject* canvas = nullptr;
  EventSystem* eventSystem = nullptr;
};

TEST_F(WidgetTest, ATapOnAButtonClicksItOnceAndSelectsIt) {
  auto* button = Widget("OK", Rect(100, 100, 200, 50))->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Press(Vector2(150, 120));
  // Five frames under the finger must not count as clicks.
  Step(5);  // held
  EXPECT_EQ(clicks, 0);
  // The selection is made by the press and does not wait for the release.
  EXPECT_EQ(Selected(), button->gameObject());
  Release(Vector2(150, 120));
  // Further frames without a touch show that the click is not repeated.
  Step(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::current(), eventSystem);

  // Released off the button: no click.
  Press(Vector2(150, 120));
  // The finger leaves the button before it lifts, so the count below stays at 1.
  Move(Vector2(400, 400));
  Release(Vector2(400, 400));
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ThePressGoesToTheTopmostWidgetAndAPressElsewhereClearsTheSelection) {
  // The two buttons overlap from 100 to 200 on both axes. The front one is created later and so
  // lies on top at (150, 150), while (20, 20) belongs to the back one alone.
  auto* back = Widget("back", Rect(0, 0, 300, 300))->AddComponent<Button>();
  auto* front = Widget("front", Rect(100, 100, 100, 100))->AddComponent<Button>();
  GameObject* picture = Widget("picture", Rect(500, 0, 100, 100));  // an image, not a selectable
  auto* off = Widget("off", Rect(500, 300, 100, 100))->AddComponent<Button>();
  off->interactable = false;
  int backClicks = 0, frontClicks = 0, offClicks = 0;
  back->onClick.Add([&] { ++backClicks; });
  front->onClick.Add([&] { ++frontClicks; });
  off->onClick.Add([&] { ++offClicks; });

  Tap(Vector2(150, 150));
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  EXPECT_EQ(Selected(), front->gameObject());
  Tap(Vector2(550, 50));
  EXPECT_EQ(Selected(), nullptr);  // a press on a picture
  Tap(Vector2(20, 20));
  EXPECT_EQ(Selected(), back->gameObject());
  Tap(Vector2(700, 550));
  EXPECT_EQ(Selected(), nullptr);  // a press on no widget
  Tap(Vector2(550, 350));
  // A button that is not interactable neither clicks nor takes the selection.
  EXPECT_EQ(offClicks, 0);
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_NE(picture, nullptr);

  // Selects the back button again, so that destroying it has a selection to clear.
  Tap(Vector2(20, 20));
  Object::Destroy(back->gameObject());
  Step();
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(WidgetTest, ValuesSetFromCodeWithoutNotifyFireNothing) {
  GameObject* t = Widget("toggle", Rect(0, 0, 40, 40));
  // The image that Widget adds serves as the check mark, which the toggle shows and hides through
  // its enabled flag.
  auto* check = Widget("check", Rect(5, 5, 30, 30), t)->GetComponent<Image>();
  auto* toggle = t->AddComponent<Toggle>();
  toggle->graphic = check;
  auto* slider = Widget("slider", Rect(100, 0, 200, 20))->AddComponent<Slider>();
  std::vector<bool> toggled;
  std::vector<float> slid;
  toggle->onValueChanged.Add([&](bool on) { toggled.push_back(on); });
  slider->onValueChanged.Add([&](float v) { slid.push_back(v); });

  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  slider->SetMaxValue(10.0f);
  slider->SetValueWithoutNotify(7.0f);
  // The value is 7 and the new minimum 8, so it moves up to 8 without a callback.
  slider->SetMinValue(8.0f);  // clamps, quietly
  EXPECT_FLOAT_EQ(slider->value(), 8.0f);
  // A frame passes, so a callback that was only put off would also be caught.
  Step();
  EXPECT_TRUE(toggled.empty());
  EXPECT_TRUE(slid.empty());

  // The notifying setters fire on a change only.
  toggle->SetIsOn(true);
  // The same value a second time is no change and must not fire.
  toggle->SetIsOn(true);
  slider->SetValue(9.0f);
  slider->SetValue(9.0f);
  // NaN differs from every number, itself included, so a plain test for change would let it
  // through; the setter has to drop it.
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(toggled, (std::vector<bool>{true}));
  EXPECT_EQ(slid, (std::vector<float>{9.0f}));
  EXPECT_TRUE(check->enabled());

  // A tap flips the toggle and fires.
  Tap(Vector2(20, 20));
  // The tapped point lies on the check image, a child without a control of its own, and the press
  // still reaches the toggle around it.
  EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
  EXPECT_FALSE(check->enabled());
}

TEST_F(WidgetTest, DraggingASliderChangesItsValueAndFires) {
  GameObject* s = Widget("slider", Rect(100, 100, 200, 20));
  // Made with no size, so the rectangle read later comes from the slider and not from the fill's
  // own settings.
  GameObject* fill = Widget("fill", Rect(0, 0, 0, 0), s);
  auto* slider = s->AddComponent<Slider>();
  slider->SetMaxValue(10.0f);
  slider->fillRect = fill->GetComponent<RectTransform>();
  fill->GetComponent<RectTransform>()->sizeDelta = Vector2(0, 0);
  std::vector<float> slid;
  slider->onValueChanged.Add([&](float v) { slid.push_back(v); });

  Press(Vector2(150, 110));
  Move(Vector2(250, 300));  // off the slider still drags it
  Move(Vector2(500, 110));  // past its end
  Release(Vector2(500, 110));
  // The track runs from x 100 over 200 units for values 0 to 10: (150 - 100) / 200 * 10 = 2.5, and
  // x 250 gives 7.5. At x 500 the result is held to 10, and the release there adds no further
  // callback.
  EXPECT_EQ(slid, (std::vector<float>{2.5f, 7.5f, 10.0f}));
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  EXPECT_EQ(fill->GetComponent<RectTransform>()->rect(), Rect(100, 100, 200, 20));

  slider->SetWholeNumbers(true);
  Press(Vector2(161, 110));  // 3.05 rounds to 3
  Release(Vector2(161, 110));
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  // The value 3 of 10 fills 0.3 * 200 = 60 units of the track.
  EXPECT_EQ(fill->GetComponent<RectTransform>()->rect(), Rect(100, 100, 60, 20));
}

TEST_F(WidgetTest, ADropdownOpensItsListAndTakesTheChoice) {
  GameObject* d = Widget("dropdown", Rect(100, 100, 200, 30));
  GameObject* label = GameObject::Create("Label", d->transform());
  auto* caption = label->AddComponent<Text>();
  // Anchors on opposite corners and a zero sizeDelta stretch the label over the whole dropdown.
  label->AddComponent<RectTransform>()->anchorMax = Vector2(1, 1);
  label->GetComponent<RectTransform>()->anchorMin = Vector2(0, 0);
  label->GetComponent<RectTransform>()->sizeDelta = Vector2(0, 0);
  auto* dropdown = d->AddComponent<Dropdown>();
  dropdown->captionText = caption;
  dropdown->AddOptions({"Low", "Mid", "High"});
  // Covers y 150 to 180, where the open list will lie over it. The middle of row 1 is at y 175, so
  // a tap there would hit this button if the list did not take it.
  auto* under = Widget("under the list", Rect(100, 150, 200, 30))->AddComponent<Button>();
  int underClicks = 0;
  under->onClick.Add([&] { ++underClicks; });
  std::vector<int> chosen;
  dropdown->onValueChanged.Add([&](int v) { chosen.push_back(v); });
  Step();
  EXPECT_EQ(caption->text, "Low");

  Tap(Vector2(150, 115));
  ASSERT_TRUE(dropdown->isShowing());
  // The list is drawn over everything: a row and its text per option, the last on top.
  const GuiDrawList& list = Drawn();
  // Three options with a row and a text each make six items.
  ASSERT_GE(list.size(), 6u);
  EXPECT_EQ(list[list.size() - 1].text.text, "High");
  // Rows are 30 high and begin under the dropdown at y 130, so the third one starts at 130 + 2 *
  // 30 = 190.
  EXPECT_EQ(list[list.size() - 2].rect, Rect(100, 190, 200, 30));
  EXPECT_EQ(list[list.size() - 3].text.text, "Mid");

  Tap(dropdown->ItemRect(1).center());  // over the button below: the list takes it
  EXPECT_EQ(chosen, (std::vector<int>{1}));
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(caption->text, "Mid");
  EXPECT_FALSE(dropdown->isShowing());
  EXPECT_EQ(underClicks, 0);
  EXPECT_EQ(Selected(), d);

  Tap(Vector2(150, 115));
  Tap(Vector2(700, 500));  // outside: closes, chooses nothing
  EXPECT_FALSE(dropdown->isShowing());
  EXPECT_EQ(chosen.size(), 1u);

  // Moves to the last option quietly, so the clamped 7 on the next line arrives at the value
  // already set.
  dropdown->SetValueWithoutNotify(2);
  dropdown->SetValue(7);  // clamped to the last option, no change
  EXPECT_EQ(caption->text, "High");
  EXPECT_EQ(chosen.size(), 1u);
  dropdown->ClearOptions();
  // With no options left the value falls back to 0 and the caption is emptied.
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->text, "");
}

TEST_F(WidgetTest, WidgetsDrawInHierarchyOrderBeforeTheImmediateModeDrawers) {
  GameObject* panel = Widget("panel", Rect(10, 10, 300, 200));
  panel->GetComponent<Image>()->color = Color(0, 0, 1, 1);
  GameObject* caption = GameObject::Create("caption", panel->transform());
  auto* rt = caption->AddComponent<RectTransform>();
  // The anchors span the panel's width at its top edge, so the width follows the panel while the
  // height is fixed.
  rt->anchorMin = Vector2(0, 0);
  rt->anchorMax = Vector2(1, 0);
  rt->pivot = Vector2(0, 0);
  rt->sizeDelta = Vector2(-20, 40);  // the panel's width less 20, 40 high
  rt->anchoredPosition = Vector2(10, 5);
  auto* text = caption->AddComponent<Text>();
  text->text = "Panel";
  text->fontSize = 18;
  text->alignment = TextAnchor::MiddleCenter;
  // An inactive child, there to prove that it adds nothing to the drawn list.
  Widget("hidden", Rect(0, 0, 5, 5), panel)->SetActive(false);
  GameObject* otherCanvas = GameObject::Create("in front");
  // The higher sorting order places this canvas after the first one in the drawn list.
  otherCanvas->AddComponent<Canvas>()->sortingOrder = 1;
  Widget("front", Rect(0, 0, 1, 1), otherCanvas);
  auto pixel = MakePixelTexture(Color::White());
  AddDrawer([&] { GUI::DrawTexture(Rect(0, 0, 800, 600), pixel.get()); });
  Step();

  const GuiDrawList& list = Drawn();
  // The panel, its caption, the widget on the front canvas and the drawer's texture.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].rect, Rect(10, 10, 300, 200));
  EXPECT_EQ(list[0].color, Color(0, 0, 1, 1));
  // The image has no texture and is drawn in its colour alone.
  EXPECT_EQ(list[0].texture.Get(), nullptr);
  EXPECT_EQ(list[1].kind, GuiDrawKind::Text);
  // The panel's corner plus the offset gives (10 + 10, 10 + 5), and the width is 300 - 20 = 280.
  EXPECT_EQ(list[1].rect, Rect(20, 15, 280, 40));
  EXPECT_EQ(list[1].color, Color::Black());
  const Rect t = list[1].text.rect;
  EXPECT_NEAR(t.center().x, 160.0f, 1e-3f);
  EXPECT_NEAR(t.center().y, 35.0f, 1e-3f);
  EXPECT_EQ(list[2].rect, Rect(0, 0, 1, 1));  // the canvas sorted in front
  EXPECT_EQ(list[3].texture.Get(), pixel.get());
}

TEST_F(WidgetTest, AGridLayoutGroupPlacesItsActiveChildrenInCells) {
  GameObject* panel = Widget("panel", Rect(50, 40, 400, 300));
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->cellSize = Vector2(100, 30);
  grid->spacing = Vector2(10, 5);
  // From the positions below, 5 is the left inset and 7 the top one: the first cell is at (50 + 5,
  // 40 + 7) = (55, 47).
  grid->padding = RectOffset{5, 0, 7, 0};
  std::vector<GameObject*> cells;
  for (const char* name : {"a", "b", "gone", "c", "d", "e"}) cells.push_back(Widget(name, Rect(0, 0, 1, 1), panel));
  // An inactive child takes no cell, so "c" moves up into the third place.
  cells[2]->SetActive(false);
  // Indexes count "gone" as well, so cell(3) is "c". No Step runs between a change to the grid and
  // these reads, so rect() has to give the current layout.
  auto cell = [&](int i) { return cells[static_cast<std::size_t>(i)]->GetComponent<RectTransform>()->rect(); };
  // As many columns as fit: (400 - 5 + 10) / 110 = 3.
  EXPECT_EQ(cell(0), Rect(55, 47, 100, 30));
  // The next column starts one cell and one gap further on: 55 + 100 + 10 = 165. Rows advance by
  // 30 + 5 = 35.
  EXPECT_EQ(cell(1), Rect(165, 47, 100, 30));
  EXPECT_EQ(cell(3), Rect(275, 47, 100, 30));
  EXPECT_EQ(cell(4), Rect(55, 82, 100, 30));
  // With two columns "c" begins the second row at y 47 + 35 = 82, and "e", the fifth active child,
  // begins the third at 117.
  grid->constraintCount = 2;
  EXPECT_EQ(cell(3), Rect(55, 82, 100, 30));
  EXPECT_EQ(cell(5), Rect(55, 117, 100, 30));

  // A press lands on the placed cell.
  auto* button = cells[5]->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  // Inside the cell from (55, 117) to (155, 147), though the widget was made 1 by 1 at the panel's
  // corner.
  Tap(Vector2(100, 130));
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ACopyOfAWidgetTemplateKeepsItsValuesAndPointsAtItsOwnParts) {
  // This is the one test here that copies widgets, so it registers their types itself.
  RegisterUiTypes();
  GameObject* s = Widget("template", Rect(0, 0, 200, 20));
  GameObject* fill = Widget("fill", Rect(0, 0, 0, 0), s);
  auto* slider = s->AddComponent<Slider>();
  slider->SetMaxValue(4.0f);
  slider->SetValueWithoutNotify(3.0f);
  slider->fillRect = fill->GetComponent<RectTransform>();
  // Switched off, as a template that is not itself in use. The copy takes over this state and is
  // switched on by hand below.
  s->SetActive(false);

  GameObject* copy = Instantiate(s, canvas->transform());
  ASSERT_NE(copy, nullptr);
  copy->SetActive(true);
  auto* copied = copy->GetComponent<Slider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->maxValue(), 4.0f);
  EXPECT_FLOAT_EQ(copied->value(), 3.0f);
  ASSERT_NE(copied->fillRect.Get(), nullptr);
  // The fill handle must lead to the copy's own child; otherwise moving the copy's slider would
  // resize the template's fill.
  EXPECT_EQ(copied->fillRect->gameObject()->parent(), copy);
  // The copy has the same place under the same parent, so its rectangle is that of the template.
  EXPECT_EQ(copy->GetComponent<RectTransform>()->rect(), Rect(0, 0, 200, 20));
}

}  // namespace
}  // namespace engine
