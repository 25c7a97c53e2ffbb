#pragma once
// Pictures of a headless run: the last frame to one PNG file (--screenshot) and every K-th frame
// into a folder (--screenshot-every), drawn offscreen by the engine's GL renderer. Where no
// offscreen GL can be had it says so once and the run goes on without pictures.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GlRenderer;
class OffscreenSurface;
class RenderSurface;
class RenderSystem;
class Runtime;
class Window;
}  // namespace engine

namespace app {

struct ScreenshotOptions {
  std::string file;    // the last frame
  std::int64_t every = 0;  // every K-th frame into `folder`
  std::string folder;

  bool wanted() const { return !file.empty() || every > 0; }
};

// Takes the screenshot flags out of `args` (the rest goes to ParseOptions); nullopt with a
// one-line reason for a bad value.
std::optional<ScreenshotOptions> TakeScreenshotOptions(std::vector<std::string>& args, std::string* error);
const char* ScreenshotUsageText();

class Screenshots {
 public:
  // Draws through `render` (a render system of its own on `runtime` when null), only when
  // pictures are wanted or there is a `window` (may be null; it must outlive this) to draw into.
  // The shader table comes from the current asset root.
  Screenshots(const ScreenshotOptions& options, engine::Runtime& runtime, engine::RenderSystem* render,
              engine::Window* window = nullptr);
  ~Screenshots();
  Screenshots(const Screenshots&) = delete;
  Screenshots& operator=(const Screenshots&) = delete;

  // After each frame: the K-th frames' files, and the surface follows the screen's size.
  // False with the reason when a file cannot be written.
  bool AfterFrame(std::int64_t frame, std::string* error);
  // After the run: the last frame's file. False with the reason when it cannot be written.
  bool Finish(std::string* error);
  bool drawing() const { return renderer_ != nullptr; }

 private:
  bool Write(const std::string& path, std::string* error);

  ScreenshotOptions options_;
  std::unique_ptr<engine::RenderSystem> ownRender_;
  engine::RenderSystem* render_ = nullptr;
  std::unique_ptr<engine::RenderSurface> surface_;
  engine::OffscreenSurface* offscreen_ = nullptr;  // the surface, when it is not a window
  std::unique_ptr<engine::GlRenderer> renderer_;
};

}  // namespace app
