/*
 * Opens an SDL window with an OpenGL context and turns SDL events into calls on Input, Screen and
 * Application. PumpEvents drains SDL's queue through Handle, which remembers the mouse button, the
 * focus and the finger ids between events, so that repeats are dropped and a touch keeps one id
 * from Began to Ended. Touches pass through QueueTouch, which feeds Input and then the onTouch
 * listener. The drawable size is reported once on opening and again after each size change.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/key_code.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

using GlClearColor = void (*)(float, float, float, float);
using GlClear = void (*)(unsigned);
constexpr unsigned kGlColorBufferBit = 0x00004000;

// Maps a run of consecutive SDL key codes by distance from its first, so KeyCode must list the
// same keys in the same order without gaps. SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2; a
// key outside the run gives nullopt, and MapKey tries the next run.
std::optional<KeyCode> Offset(SDL_Keycode sym, SDL_Keycode first, SDL_Keycode last, KeyCode base) {
  if (sym < first || sym > last) return std::nullopt;
  return static_cast<KeyCode>(static_cast<int>(base) + (sym - first));
}

KeyCode MapKey(SDL_Keycode sym) {
  if (auto k = Offset(sym, SDLK_a, SDLK_z, KeyCode::A)) return *k;
  if (auto k = Offset(sym, SDLK_0, SDLK_9, KeyCode::Alpha0)) return *k;
  if (auto k = Offset(sym, SDLK_F1, SDLK_F12, KeyCode::F1)) return *k;
  switch (sym) {
    case SDLK_ESCAPE:
    // The system back key, as on Android, counts as Escape.
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MENU:
    case SDLK_APPLICATION: return KeyCode::Menu;
    // Handle drops keys that map to None.
    default: return KeyCode::None;
  }
}

}  // namespace

// Owns the SDL objects. Open creates it right after the video system starts, so a failure at any
// later step releases just what exists by then.
struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GlClearColor clearColor = nullptr;
  GlClear clear = nullptr;
  float color[3] = {0.2f, 0.3f, 0.4f};
  bool vsync = false;
  bool mouseDown = false;
  // Starts true, so a first focus-gained event is no change and is not reported.
  bool focused = true;
  std::map<SDL_FingerID, int> fingers;  // touch-screen finger -> our finger id (1 and up)

  // Releases in reverse order of creation: the context needs its window, and both need the video
  // system. The last call balances the SDL_InitSubSystem in Open.
  ~State() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    // SDL's error text is copied here, before State's destructor makes further SDL calls that
    // could replace it.
    if (error != nullptr) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
  auto s = std::make_unique<State>();
  // These attributes must be set before the window is created, because SDL reads them when it
  // creates the window and its context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  int width = std::max(1, options.width);
  int height = std::max(1, options.height);
  // Leaves at least a tenth of the usable width and height free. Asking for 1280x720 where
  // 1024x768 is usable gives fit = min(1, 0.72, 0.96) = 0.72 and a window of 921x518. If the
  // bounds cannot be read, the requested size stands.
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Keep the aspect ratio when the display is smaller than the window asked for.
    const double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
  }
  s->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (s->window == nullptr) return fail("cannot open a window");
  s->context = SDL_GL_CreateContext(s->window);
  if (s->context == nullptr) return fail("cannot create an OpenGL 3.3 core context");
  // The lookup comes after context creation, which also makes the context current; some platforms
  // resolve GL functions only then.
  s->clearColor = reinterpret_cast<GlClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  s->clear = reinterpret_cast<GlClear>(SDL_GL_GetProcAddress("glClear"));
  if (s->clearColor == nullptr || s->clear == nullptr) return fail("the OpenGL context has no glClear");
  // Records what the driver accepted, not what was asked for. Otherwise the interval is set to 0
  // explicitly, as the driver's default may differ.
  s->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!s->vsync) SDL_GL_SetSwapInterval(0);
  std::unique_ptr<Window> w(new Window(std::move(s)));
  // Gives Screen the real drawable size before the first event is pumped.
  w->ReportSize();
  return w;
}

Window::Window(std::unique_ptr<State> state) : s_(std::move(state)) {}
Window::~Window() = default;

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(&event);
}

void Window::SwapBuffers() {
  // The swap comes first: the clear then prepares the back buffer for the next frame instead of
  // wiping the one being presented. The context must be current on this thread.
  SDL_GL_SwapWindow(s_->window);
  // Until something draws, each frame starts from the clear colour.
  s_->clearColor(s_->color[0], s_->color[1], s_->color[2], 1.0f);
  s_->clear(kGlColorBufferBit);
}

void Window::SetClearColor(float r, float g, float b) {
  s_->color[0] = r;
  s_->color[1] = g;
  s_->color[2] = b;
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(s_->window, s_->context); }
bool Window::vsync() const { return s_->vsync; }

// On a high-density display this exceeds the window's width in screen coordinates, which mouse
// events use.
int Window::pixelWidth() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(s_->window, &w, &h);
  return w;
}

int Window::pixelHeight() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(s_->window, &w, &h);
  return h;
}

unsigned Window::id() const { return SDL_GetWindowID(s_->window); }

void Window::QueueTouch(const TouchEvent& event) {
  Input::Queue(event);
  if (onTouch) onTouch(event);
}

void Window::ReportSize() {
  // A display that does not know its density keeps the one reported before (a device profile's).
  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(s_->window);
  // The negated comparison also rejects NaN.
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f)) dpi = Screen::dpi();
  Screen::SetSize(pixelWidth(), pixelHeight(), dpi);
}

namespace {

// Window coordinates (y down) to screen pixels (origin bottom-left), through the drawable's scale.
Vector2 MouseToScreen(SDL_Window* window, int x, int y) {
  int ww = 1;
  int wh = 1;
  int pw = 1;
  int ph = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  const float sx = static_cast<float>(pw) / static_cast<float>(std::max(ww, 1));
  const float sy = static_cast<float>(ph) / static_cast<float>(std::max(wh, 1));
  // The last row, wh - 1, becomes 0. In a 1280x720 window with a 2560x1440 drawable, y = 719 gives
  // 0 and y = 0 gives 1438.
  return Vector2(static_cast<float>(x) * sx, static_cast<float>(wh - 1 - y) * sy);
}

// Touch-screen fingers take the lowest id above the mouse's 0 that no finger down holds.
int LowestFreeFinger(const std::map<SDL_FingerID, int>& fingers) {
  // The map is ordered by SDL's ids, not ours, so ours are gathered first. With 1 and 3 held, the
  // result is 2.
  std::set<int> used;
  for (const auto& [sdlId, ours] : fingers) used.insert(ours);
  int id = 1;
  while (used.contains(id)) ++id;
  return id;
}

}  // namespace

void Window::Handle(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  switch (e.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != id()) break;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReportSize();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        // Only real changes reach the listener; a repeated gain or loss is ignored.
        if (focused != s_->focused) {
          s_->focused = focused;
          if (onFocusChanged) onFocusChanged(focused);
        }
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send mouse events made from their fingers; those arrive as fingers.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // Drops a press while already down and a release while already up, so Began and Ended
      // strictly alternate for finger 0.
      if ((e.type == SDL_MOUSEBUTTONDOWN) == s_->mouseDown) break;
      s_->mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
      QueueTouch({0, s_->mouseDown ? TouchPhase::Began : TouchPhase::Ended,
                  MouseToScreen(s_->window, e.button.x, e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      // Movement without the button held is no touch, so hovering queues nothing.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !s_->mouseDown) break;
      QueueTouch({0, TouchPhase::Moved, MouseToScreen(s_->window, e.motion.x, e.motion.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are fractions of the window, y down.
      const Vector2 at(e.tfinger.x * static_cast<float>(pixelWidth()),
                       (1.0f - e.tfinger.y) * static_cast<float>(pixelHeight()));
      auto it = s_->fingers.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A second down event for a finger already held would otherwise give it a new id in
        // mid-touch.
        if (it != s_->fingers.end()) break;
        const int next = LowestFreeFinger(s_->fingers);
        s_->fingers[e.tfinger.fingerId] = next;
        QueueTouch({next, TouchPhase::Began, at});
      } else if (it != s_->fingers.end()) {
        // The id is copied out before the erase invalidates the iterator. Motion or release of a
        // finger that is not in the map is ignored.
        const int finger = it->second;
        if (e.type == SDL_FINGERUP) s_->fingers.erase(it);
        QueueTouch({finger, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, at});
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding a key queues a single press.
      if (e.key.repeat != 0) break;
      const KeyCode key = MapKey(e.key.keysym.sym);
      if (key != KeyCode::None) Input::QueueKey(key, e.type == SDL_KEYDOWN);
      break;
    }
    default: break;
  }
}

}  // namespace engine
