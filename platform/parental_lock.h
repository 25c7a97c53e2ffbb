#pragma once
// The parents' gate: a dimmed screen with a panel that asks, in the device's language, for a
// two-finger swipe in one direction picked at random. It closes 0.4 s after the last finger
// is lifted, or after the back key, and then reports whether the last two-finger swipe went
// the asked way. One gate at a time; nothing is kept from one gate to the next.
#include <functional>
#include <string>

#include "engine/base/event.h"
#include "engine/gui/font.h"
#include "engine/gui/gui_behaviour.h"
#include "engine/loop/routine.h"
#include "engine/math/geometry.h"
#include "engine/platform/gesture_recognizer.h"
#include "engine/render/texture.h"
#include "platform/display_metrics_util.h"
#include "platform/localization.h"

using ParentalLockDelegate = std::function<void(bool success)>;

class ParentalLock : public engine::GuiBehaviour {
  ENGINE_OBJECT(ParentalLock, engine::GuiBehaviour)

 public:
  enum class ParentalLockSize : int { Small = 0, Medium = 1, Large = 2 };

  static constexpr const char* kTemplate = "ParentalLock";
  static constexpr const char* kTexture = "parental_lock";
  // What a message's {0} and {1} become: the colours of its plain words and its direction.
  static constexpr const char* kMessageColor = "#000000ff";
  static constexpr const char* kDirectionColor = "#05c805ff";
  // The hide routine's two waits: before the panel goes, then before the gate does.
  static constexpr float kPanelWait = 0.1f;
  static constexpr float kOverlayWait = 0.3f;

  // A gate is open: from Show until its hide routine ends.
  static inline bool visible = false;

  // Opens a gate whose completion runs once, when it goes, with the outcome. Dropped (its
  // completion never runs) while a gate is open. Without the gate's template the completion
  // runs at once with failure.
  static void Show(ParentalLockDelegate onComplete);

  static ParentalLockSize SizeFor(DisplayMetricsUtil::ResolutionType resolution, int screenWidth, int screenHeight);
  static const char* AssetSuffix(ParentalLockSize size);

  ParentalLockSize Size() const;
  std::string AssetSuffix() const { return AssetSuffix(Size()); }
  int ContentScale() const;
  // The panel, centred on the screen, in GUI pixels.
  engine::Rect DrawRect() const;
  int TitleFontSize() const;
  int MessageFontSize() const;
  // The asked direction's message with its colours in place; empty for no direction.
  std::string LocalizedMessage() const;

  ParentalLockDelegate OnComplete;
  bool guiActive = true;
  engine::SwipeDirection direction = engine::SwipeDirection::Right;
  bool result = false;
  DisplayMetricsUtil::ResolutionType resolution = DisplayMetricsUtil::ResolutionType::mdpi;
  engine::Handle<engine::Texture2D> background;
  engine::Handle<engine::Font> titleFont;
  engine::Handle<engine::Font> messageFont;
  int fontPadding = 0;
  zanthe::Localization::Texts language;
  float startTime = 0.0f;
  int fingersDown = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  void OnTwoFingerSwipe(const engine::Vector2& startPos, engine::SwipeDirection dir, float velocity);
  void OnFingerDown(int fingerIndex, const engine::Vector2& fingerPos);
  void OnFingerUp(int fingerIndex, const engine::Vector2& fingerPos, float timeHeldDown);
  void LoadLanguage();
  void StartHide();
  engine::Routine Hide();

  bool open_ = false;    // this is the gate Show opened, and its hide has not ended
  bool hiding_ = false;  // a back key and a last finger within the same hide start it once
  engine::Subscription swipeSubscription_;
  engine::Subscription downSubscription_;
  engine::Subscription upSubscription_;
};
