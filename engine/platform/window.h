#pragma once
// A desktop window with an OpenGL 3.3 core context, and the pump that turns its events into the
// engine's input: the left mouse button is finger 0, touch-screen fingers are fingers 1 and up,
// keys go to Input, the window's size to Screen, closing it asks the application to quit. Focus
// changes are handed to onFocusChanged (the frame loop turns them into pause and resume).
// Main thread only. One window at a time.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/touch.h"

namespace engine {

struct WindowOptions {
  std::string title = "Zanthe";
  int width = 1280;   // in screen coordinates; shrunk to fit the display
  int height = 720;
  bool vsync = true;
};

class Window {
 public:
  // Nothing with *error when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Reads every pending window event; call once at each frame start, before the frame's input
  // is sampled.
  void PumpEvents();
  // Presents the frame drawn into the context. Until a renderer draws, the frame is clear colour.
  void SwapBuffers();
  void SetClearColor(float r, float g, float b);
  // Makes the window's context current on this thread (for a renderer).
  void MakeCurrent();
  // True when buffer swaps wait for the display.
  bool vsync() const;
  // Drawable size in pixels (what Screen reports).
  int pixelWidth() const;
  int pixelHeight() const;
  // The identifier the window system gives this window's events.
  unsigned id() const;

  std::function<void(bool focused)> onFocusChanged;
  // Every touch event queued into Input, in order (for recording).
  std::function<void(const TouchEvent&)> onTouch;

 private:
  struct State;
  explicit Window(std::unique_ptr<State> state);
  void Handle(const void* event);
  void QueueTouch(const TouchEvent& event);
  void ReportSize();

  std::unique_ptr<State> s_;
};

}  // namespace engine
