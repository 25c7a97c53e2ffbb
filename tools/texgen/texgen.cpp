// texgen: writes the placeholder panels of the parents' gate as PNG files: a light rounded
// panel with a dark border and, between the title and the message, a four-way arrow that
// stands for the swipe (the message names the direction).
//   texgen [--out DIR]
// DIR defaults to assets/resources; the files are parental_lock.png, parental_lock-hd.png
// and parental_lock-hd2.png, at content scales 1, 2 and 4.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kPanel{250, 246, 232, 255};
constexpr Rgba kBorder{58, 68, 92, 255};
constexpr Rgba kArrow{58, 68, 92, 255};

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kClear) {}
  int width() const { return w_; }
  int height() const { return h_; }
  void Set(int x, int y, Rgba c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)] = c;
  }
  // Axis-aligned, inclusive of x0, y0 and exclusive of x1, y1.
  void Fill(float x0, float y0, float x1, float y1, Rgba c) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
      for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) Set(x, y, c);
    }
  }
  bool Write(const std::string& path) const {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w_);
    png.height = static_cast<png_uint_32>(h_);
    png.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&png, path.c_str(), 0, pixels_.data(), 0, nullptr) != 0;
    if (!ok) std::fprintf(stderr, "texgen: cannot write %s: %s\n", path.c_str(), png.message);
    png_image_free(&png);
    return ok;
  }

 private:
  int w_, h_;
  std::vector<Rgba> pixels_;
};

// Inside a rectangle with corners rounded by `radius`, shrunk by `inset` on every side.
bool InRounded(float x, float y, float w, float h, float radius, float inset) {
  const float r = std::max(radius - inset, 0.0f);
  const float left = inset + r, right = w - inset - r, top = inset + r, bottom = h - inset - r;
  const float dx = x < left ? left - x : (x > right ? x - right : 0.0f);
  const float dy = y < top ? top - y : (y > bottom ? y - bottom : 0.0f);
  if (x < inset || y < inset || x > w - inset || y > h - inset) return false;
  return dx * dx + dy * dy <= r * r;
}

void DrawPanel(Canvas& c, float s) {
  const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      if (InRounded(px, py, w, h, 10.0f * s, 2.0f * s)) {
        c.Set(x, y, kPanel);
      } else if (InRounded(px, py, w, h, 10.0f * s, 0.0f)) {
        c.Set(x, y, kBorder);
      }
    }
  }
}

// A triangle head pointing along (dx, dy) with its tip at (tx, ty).
void DrawHead(Canvas& c, float tx, float ty, float dx, float dy, float size) {
  for (float along = 0.0f; along < size; along += 0.25f) {
    const float half = along * 0.8f;
    const float cx = tx - dx * along, cy = ty - dy * along;
    c.Fill(cx - std::abs(dy) * half - 0.25f, cy - std::abs(dx) * half - 0.25f, cx + std::abs(dy) * half + 0.25f,
           cy + std::abs(dx) * half + 0.25f, kArrow);
  }
}

void DrawFourWayArrow(Canvas& c, float cx, float cy, float s) {
  const float halfX = 22.0f * s, halfY = 8.0f * s, t = 1.0f * s, head = 5.0f * s;
  c.Fill(cx - halfX + head, cy - t, cx + halfX - head, cy + t, kArrow);
  c.Fill(cx - t, cy - halfY + head * 0.6f, cx + t, cy + halfY - head * 0.6f, kArrow);
  DrawHead(c, cx + halfX, cy, 1.0f, 0.0f, head);
  DrawHead(c, cx - halfX, cy, -1.0f, 0.0f, head);
  DrawHead(c, cx, cy - halfY, 0.0f, -1.0f, head * 0.6f);
  DrawHead(c, cx, cy + halfY, 0.0f, 1.0f, head * 0.6f);
}

struct Panel {
  const char* file;
  int width, height, scale;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = "assets/resources";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: texgen [--out DIR]\n");
      return 2;
    }
  }
  const Panel panels[] = {{"parental_lock.png", 204, 114, 1}, {"parental_lock-hd.png", 408, 229, 2},
                          {"parental_lock-hd2.png", 816, 457, 4}};
  for (const Panel& p : panels) {
    Canvas canvas(p.width, p.height);
    const auto s = static_cast<float>(p.scale);
    DrawPanel(canvas, s);
    // Between the title's text (its line ends about 0.18 h + 23 s from the top) and the
    // message (from 0.5 h + 6 s).
    DrawFourWayArrow(canvas, static_cast<float>(p.width) / 2.0f, 0.34f * static_cast<float>(p.height) + 14.5f * s, s);
    if (!canvas.Write((out / p.file).string())) return 1;
    std::printf("%s\n", (out / p.file).string().c_str());
  }
  return 0;
}
