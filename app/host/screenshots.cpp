/*
 * Turns the screenshot flags into options, then draws a run's frames and writes the chosen ones as
 * PNG files. The constructor builds a chain of surface, shader table and renderer, and attaches
 * the renderer to a render system as its backend. If the surface or the renderer cannot be had,
 * renderer_ stays null, and AfterFrame and Finish then succeed without doing anything. The owner
 * calls AfterFrame for each frame and Finish once at the end.
 */
#include "app/host/screenshots.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/screen.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_surface.h"
#include "engine/render/gl/window_surface.h"
#include "engine/render/render_system.h"
#include "engine/scene/asset_database.h"

namespace app {

const char* ScreenshotUsageText() {
  return "  --screenshot F.png  draw the run offscreen and write its last frame to F.png\n"
         "  --screenshot-every K D\n"
         "                      write every K-th frame to the folder D (frame_000120.png, ...)\n";
}

// Collects the other arguments in a separate list and swaps it in at the end, so a bad value
// leaves `args` as it was.
std::optional<ScreenshotOptions> TakeScreenshotOptions(std::vector<std::string>& args, std::string* error) {
  ScreenshotOptions o;
  std::vector<std::string> rest;
  auto fail = [&](const std::string& why) -> std::optional<ScreenshotOptions> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--screenshot") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return fail("--screenshot needs a file name");
      o.file = args[++i];
    } else if (args[i] == "--screenshot-every") {
      if (i + 2 >= args.size()) return fail("--screenshot-every needs a frame count and a folder");
      const std::string& k = args[i + 1];
      auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), o.every);
      // The end check refuses "10x", where parsing stops at the x; the error code covers an empty
      // or too large number, and "0" fails the last test.
      if (ec != std::errc() || end != k.data() + k.size() || o.every < 1) {
        return fail("--screenshot-every takes a whole number >= 1, not '" + k + "'");
      }
      o.folder = args[i + 2];
      if (o.folder.empty()) return fail("--screenshot-every needs a folder");
      i += 2;
    } else {
      rest.push_back(args[i]);
    }
  }
  args = std::move(rest);
  return o;
}

Screenshots::Screenshots(const ScreenshotOptions& options, engine::Runtime& runtime, engine::RenderSystem* render,
                         engine::Window* window)
    : options_(options), render_(render) {
  std::string error;
  // A window takes precedence: pictures are then read from what it shows, and no offscreen surface
  // is made.
  if (window != nullptr) {
    surface_ = std::make_unique<engine::WindowSurface>(*window);
  } else if (options_.wanted()) {
    auto offscreen = engine::OffscreenSurface::Create(engine::Screen::width(), engine::Screen::height(), &error);
    offscreen_ = offscreen.get();
    surface_ = std::move(offscreen);
  }
  // Reached silently when no picture was asked for; a message is printed only when the offscreen
  // surface failed.
  if (!surface_) {
    if (options_.wanted()) std::fprintf(stderr, "zanthe: no pictures: %s\n", error.c_str());
    return;
  }
  const std::string tablePath = engine::AssetDatabase::root() + "/shaders/shader_table.json";
  auto table = engine::ShaderTable::Load(tablePath, &error);
  if (!table) {
    engine::Debug::LogWarning(error + "; every shader is drawn with the default look");
    // An empty table keeps the run drawing, so an unreadable shader table costs the looks but not
    // the pictures.
    table.emplace();
  }
  // The renderer is built on *surface_, so renderer_ is declared after surface_ and is destroyed
  // before it.
  renderer_ = engine::GlRenderer::Create(*surface_, std::move(*table), &error);
  if (!renderer_) {
    std::fprintf(stderr, "zanthe: no pictures: %s\n", error.c_str());
    surface_.reset();
    offscreen_ = nullptr;
    return;
  }
  if (render_ == nullptr) {
    ownRender_ = std::make_unique<engine::RenderSystem>(runtime);
    render_ = ownRender_.get();
  }
  render_->SetBackend(renderer_.get());
}

Screenshots::~Screenshots() {
  // A borrowed render system outlives this object, and would keep a pointer to the destroyed
  // renderer if it were not detached here.
  if (render_ != nullptr && renderer_ != nullptr) render_->SetBackend(nullptr);
}

bool Screenshots::Write(const std::string& path, std::string* error) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has an empty parent path, so there is no folder to create.
  if (!folder.empty() && !engine::Files::CreateDirectories(folder)) {
    if (error != nullptr) *error = "cannot write the picture '" + path + "': cannot create its folder";
    return false;
  }
  if (!engine::WritePng(path, renderer_->ReadScreen(), error)) return false;
  engine::Debug::Log("screenshot: wrote " + path);
  return true;
}

bool Screenshots::AfterFrame(std::int64_t frame, std::string* error) {
  if (!renderer_) return true;
  bool ok = true;
  if (options_.every > 0 && frame % options_.every == 0) {
    // The longest 64-bit number takes 20 characters with its sign; with 7 before it, 4 after and
    // the terminator that is exactly 32. With K = 120, frame 240 gives /frame_000240.png.
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(frame));
    ok = Write(options_.folder + name, error);
  }
  // Resized after the write, so the picture is read at the size its frame was drawn at.
  if (offscreen_ != nullptr) offscreen_->Resize(engine::Screen::width(), engine::Screen::height());
  return ok;
}

bool Screenshots::Finish(std::string* error) {
  if (!renderer_ || options_.file.empty()) return true;
  // A run can end before its first frame is drawn; that is reported as an error instead of writing
  // a picture with no content.
  if (renderer_->framesDrawn() == 0) {
    if (error != nullptr) *error = "no frame was drawn, so there is no picture for '" + options_.file + "'";
    return false;
  }
  return Write(options_.file, error);
}

}  // namespace app
