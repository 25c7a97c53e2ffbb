/*
 * Runs a gate as a game object: Show instantiates it from a template, Awake picks its direction,
 * texture and texts, OnEnable subscribes to the gestures and OnGUI draws the panel. A swipe only
 * records its outcome in result. Closing is decided by OnFingerUp or by Update, which both go
 * through StartHide to the Hide routine; that destroys the object, and OnDestroy hands result to
 * the completion. The static flag visible is shared by all gates: Show sets it first, and each way
 * out has to clear it, or later gates are refused.
 */
#include "platform/parental_lock.h"

#include <array>
#include <charconv>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/gui/gui.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/input.h"
#include "engine/platform/json.h"
#include "engine/platform/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/template_asset.h"
#include "platform/facade.h"
#include "platform/fancy_label.h"
#include "platform/fullscreen_overlay.h"

namespace {

using Size = ParentalLock::ParentalLockSize;
using zanthe::Localization;

// One row of layout facts: the panel's size in pixels, the texture's name suffix, the factor for
// offsets and line heights, and the font sizes.
struct SizeFacts {
  float width, height;
  const char* suffix;
  int contentScale, titleFontSize, messageFontSize;
};

// Rows are indexed by the value of ParentalLockSize, so they must stay in the order Small, Medium,
// Large. Heights are not exact multiples of the first row (114 times 2 is 228, the row says 229),
// so they are read from here and not computed from contentScale.
constexpr std::array<SizeFacts, 3> kSizes{{
    {204.0f, 114.0f, "", 1, 20, 13},
    {408.0f, 229.0f, "-hd", 2, 40, 26},
    {816.0f, 457.0f, "-hd2", 4, 80, 52},
}};

// The index is not checked, so size must be one of the three enumerators.
const SizeFacts& FactsOf(Size size) { return kSizes[static_cast<std::size_t>(size)]; }

// The direction's message key; null for anything but one of the four directions.
const char* MessageKey(engine::SwipeDirection direction) {
  switch (direction) {
    case engine::SwipeDirection::Right: return "parental-lock-direction-right";
    case engine::SwipeDirection::Left: return "parental-lock-direction-left";
    case engine::SwipeDirection::Up: return "parental-lock-direction-up";
    case engine::SwipeDirection::Down: return "parental-lock-direction-down";
    case engine::SwipeDirection::None: break;
  }
  return nullptr;
}

// Empty when there is no device info, no "Language" member or one that is not a string;
// LoadLanguage passes that on to Localization::ForLanguage as it is.
std::string DeviceLanguage() {
  const engine::Json* info = zanthe::Facade::DeviceInfo();
  if (info == nullptr) return {};
  const auto it = info->find("Language");
  return it != info->end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A whole number, or 0 (logged) for anything else.
int WholeNumber(const std::string& text, std::string_view key) {
  int value = 0;
  // std::from_chars stops at the first character that does not fit, so the end is compared as
  // well: "12" gives 12, while "12px" stops early and gives 0. Empty text and a number too large
  // for int return an error and also give 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size()) return value;
  engine::Debug::LogError("ParentalLock: \"" + std::string(key) + "\" is not a whole number: " + text);
  return 0;
}

// The flag is cleared before the completion runs, so the completion may itself call Show again.
void Fail(const ParentalLockDelegate& onComplete, const std::string& why) {
  engine::Debug::LogError("ParentalLock: " + why);
  ParentalLock::visible = false;
  if (onComplete) onComplete(false);
}

}  // namespace

void ParentalLock::Show(ParentalLockDelegate onComplete) {
  if (visible) return;
  // Set before anything is loaded, so a Show made while this one is still building its gate is
  // dropped.
  visible = true;
  const auto* gateTemplate = engine::Resources::Load<engine::Template>(kTemplate);
  if (gateTemplate == nullptr) return Fail(onComplete, std::string("no object template \"") + kTemplate + "\"");
  engine::GameObject* object = engine::Instantiate(gateTemplate);
  ParentalLock* gate = object != nullptr ? object->GetComponent<ParentalLock>() : nullptr;
  if (gate == nullptr) {
    // An object without the component would have nothing to close it, so it is destroyed before
    // failing.
    if (object != nullptr) engine::Object::Destroy(object);
    return Fail(onComplete, std::string("the template \"") + kTemplate + "\" has no ParentalLock");
  }
  // The completion is moved only now, because the failing paths above still need it.
  gate->OnComplete = std::move(onComplete);
  gate->guiActive = true;
  // Marks this gate as the holder of visible; OnDestroy clears the flag only for a gate so marked.
  gate->open_ = true;
}

// Large needs xhdpi and both sides above 800. A 1280 by 720 xhdpi screen fails on its height and
// is Medium, an mdpi screen 1024 wide is Medium by width alone, and one 480 wide is Small.
ParentalLock::ParentalLockSize ParentalLock::SizeFor(DisplayMetricsUtil::ResolutionType resolution, int screenWidth,
                                                     int screenHeight) {
  using R = DisplayMetricsUtil::ResolutionType;
  if (resolution == R::xhdpi && screenWidth > 800 && screenHeight > 800) return Size::Large;
  if (resolution == R::hdpi || resolution == R::xhdpi || screenWidth > 600) return Size::Medium;
  return Size::Small;
}

const char* ParentalLock::AssetSuffix(ParentalLockSize size) { return FactsOf(size).suffix; }

// Worked out anew at each call from the current screen size, while resolution stays as Awake
// stored it.
ParentalLock::ParentalLockSize ParentalLock::Size() const {
  return SizeFor(resolution, engine::Screen::width(), engine::Screen::height());
}

int ParentalLock::ContentScale() const { return FactsOf(Size()).contentScale; }
int ParentalLock::TitleFontSize() const { return FactsOf(Size()).titleFontSize; }
int ParentalLock::MessageFontSize() const { return FactsOf(Size()).messageFontSize; }

// A Medium panel on a 1280 by 720 screen lands at x (1280 - 408) / 2 = 436 and y (720 - 229) / 2 =
// 245.5.
engine::Rect ParentalLock::DrawRect() const {
  const SizeFacts& f = FactsOf(Size());
  const auto w = static_cast<float>(engine::Screen::width());
  const auto h = static_cast<float>(engine::Screen::height());
  return {(w - f.width) / 2.0f, (h - f.height) / 2.0f, f.width, f.height};
}

std::string ParentalLock::LocalizedMessage() const {
  const char* key = MessageKey(direction);
  if (key == nullptr) return {};
  return Localization::Format(Localization::Get(language, key), kMessageColor, kDirectionColor);
}

void ParentalLock::Awake() {
  // Must come before the texture is loaded below, since AssetSuffix picks the size from
  // resolution.
  resolution = DisplayMetricsUtil::GetResolutionType();
  transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
  transform()->SetPosition(engine::Vector3(0.5f, 0.5f, 0.0f));
  auto* overlay = gameObject()->AddComponent<FullscreenOverlay>();
  overlay->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
  // The overlay takes depth 1 while OnGUI draws the panel at depth 0, which keeps the two on
  // separate layers.
  overlay->GUIDepth = 1;
  // The directions are single bits, so the random number is a shift and not the value itself: a
  // shift of 2 gives 4, whereas a plain 3 would name no single direction.
  direction = static_cast<engine::SwipeDirection>(1 << engine::Random::Range(0, 4));
  background = engine::Resources::Load<engine::Texture2D>(std::string(kTexture) + AssetSuffix());
  LoadLanguage();
}

void ParentalLock::LoadLanguage() {
  language = Localization::ForLanguage(DeviceLanguage());
  const std::string fontPath = Localization::Get(language, "parental-lock-font");
  // A missing font does not stop the gate: the handles stay null and the error is logged.
  engine::Font* font = fontPath.empty() ? nullptr : engine::Resources::Load<engine::Font>(fontPath);
  if (font == nullptr) engine::Debug::LogError("ParentalLock: no font \"" + fontPath + "\"; the GUI's own is used");
  titleFont = font;
  messageFont = font;
  fontPadding = WholeNumber(Localization::Get(language, "parental-lock-font-padding"), "parental-lock-font-padding");
}

void ParentalLock::OnEnable() {
  // OnFingerUp measures from this moment to tell presses that began before the gate from those
  // made on it.
  startTime = engine::Time::time();
  // The handlers capture this, so the subscriptions must not outlive the object; OnDisable resets
  // all three.
  swipeSubscription_ = engine::GestureRecognizer::twoFingerSwipe().Subscribe(
      [this](const engine::TwoFingerSwipeEvent& e) { OnTwoFingerSwipe(e.startPosition, e.direction, e.velocity); });
  upSubscription_ = engine::GestureRecognizer::fingerUp().Subscribe(
      [this](const engine::FingerUpEvent& e) { OnFingerUp(e.fingerIndex, e.position, e.timeHeldDown); });
  downSubscription_ = engine::GestureRecognizer::fingerDown().Subscribe(
      [this](const engine::FingerDownEvent& e) { OnFingerDown(e.fingerIndex, e.position); });
}

void ParentalLock::OnDisable() {
  swipeSubscription_.Reset();
  upSubscription_.Reset();
  downSubscription_.Reset();
}

// Each swipe overwrites the last outcome, so a wrong one after a right one sets result back to
// false.
void ParentalLock::OnTwoFingerSwipe(const engine::Vector2&, engine::SwipeDirection dir, float) {
  result = dir == direction;
}

void ParentalLock::OnFingerDown(int, const engine::Vector2&) {
  ++fingersDown;
  engine::Debug::Log("OnFingerDown -> Fingers down: " + std::to_string(fingersDown));
}

void ParentalLock::OnFingerUp(int, const engine::Vector2&, float timeHeldDown) {
  // A finger pressed before the subscriptions began lifts without a counted press. Returning here
  // keeps the count from going below zero.
  if (fingersDown == 0) {
    engine::Debug::Log("Finger up without being down");
    return;
  }
  engine::Debug::Log("OnFingerUp -> Fingers down: " + std::to_string(fingersDown));
  --fingersDown;
  if (!visible) return;
  // A finger that was already down when the gate opened, or one still on the screen, keeps it.
  if (engine::Time::time() - startTime < timeHeldDown || engine::GestureRecognizer::fingerCount() > 0) return;
  // With startTime 10.0, a finger lifted at 10.5 after 0.8 s was down before the gate (0.5 < 0.8)
  // and returns above; one held for 0.3 s gets here once no finger is left.
  StartHide();
}

void ParentalLock::Update() {
  // The key leaves result alone, so it reports failure unless the last swipe was right.
  if (guiActive && visible && engine::Input::GetKeyDown(engine::KeyCode::Escape)) StartHide();
}

void ParentalLock::StartHide() {
  // hiding_ is never set back, because the routine ends by destroying the gate.
  if (hiding_) return;
  hiding_ = true;
  StartRoutine(Hide(), "Hide");
}

engine::Routine ParentalLock::Hide() {
  co_await engine::WaitForSeconds(kPanelWait);
  guiActive = false;
  co_await engine::WaitForSeconds(kOverlayWait);
  // visible holds through both waits, so Show is refused until now. open_ is cleared along with it
  // so that OnDestroy leaves the flag alone, should a newer gate have set it by then.
  visible = false;
  open_ = false;
  engine::Object::Destroy(gameObject());
}

void ParentalLock::OnGUI() {
  if (!guiActive) return;
  engine::GUI::SetDepth(0);
  const engine::Rect panel = DrawRect();
  const auto s = static_cast<float>(ContentScale());
  const auto screenW = static_cast<float>(engine::Screen::width());
  const auto screenH = static_cast<float>(engine::Screen::height());
  const float left = screenW / 2.0f - panel.width / 2.0f;
  const float padding = s * static_cast<float>(fontPadding);
  engine::GUI::DrawTexture(panel, background.Get());
  // Offsets are taken from the middle of the screen. For Medium on a 720 high screen the title
  // starts at 360 - 0.32 * 229 = 286.72 and is 40 high; the message starts at 360 + 6 * 2 = 372
  // and is 80 high.
  FancyLabel::DrawTextWithSize(engine::Rect(left, screenH / 2.0f - 0.32f * panel.height, panel.width, 20.0f * s),
                               Localization::Get(language, "parental-lock-title"), titleFont.Get(), titleFont.Get(),
                               titleFont.Get(), TitleFontSize(), FancyLabel::Alignment::Center, padding);
  FancyLabel::DrawTextWithSize(engine::Rect(left, screenH / 2.0f + 6.0f * s, panel.width, 40.0f * s),
                               LocalizedMessage(), messageFont.Get(), messageFont.Get(), messageFont.Get(),
                               MessageFontSize(), FancyLabel::Alignment::Center, padding);
}

void ParentalLock::OnDestroy() {
  // A gate that goes some other way (its scene unloaded) is no longer open either.
  if (open_) visible = false;
  if (OnComplete) {
    // Moved out and cleared before the call, so it cannot run twice. visible is already false for
    // a gate from Show, so the completion can open the next one.
    const ParentalLockDelegate complete = std::move(OnComplete);
    OnComplete = nullptr;
    complete(result);
  }
}
