/*
 * Keeps GPU copies of meshes, textures and render targets, keyed by the engine object's instance
 * ID. A lookup creates the copy if there is none, refreshes it when the object's version, apply
 * count, size or format has changed, and stamps it with the current frame. EndFrame advances that
 * frame counter and frees copies that have gone unused for too long. Geometry built for a single
 * draw bypasses the cache and goes through one shared stream mesh. Every call that touches GL, the
 * destructor included, needs the context current.
 */
#include "engine/render/gl/gl_resources.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/gl_programs.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// About five seconds at 60 frames a second.
constexpr std::int64_t kUnusedFrames = 300;

// Leaves the new texture bound. Only level 0 is filled, so the minifying filter must be one
// without mipmaps, or GL would treat the texture as incomplete.
GLuint MakeTexture(int width, int height, const void* rgba, bool smooth) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

// The three values describe one format together: internal is how GL stores it, format and type
// describe the pixels handed to glTexImage2D.
struct GlFormat {
  GLint internal;
  GLenum format;
  GLenum type;
};

// The colour storage of a render-texture format (the 8-bit RGBA one for Default and the rest).
GlFormat FormatOf(RenderTextureFormat f) {
  switch (f) {
    case RenderTextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case RenderTextureFormat::RHalf: return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case RenderTextureFormat::RFloat: return {GL_R32F, GL_RED, GL_FLOAT};
    case RenderTextureFormat::RGHalf: return {GL_RG16F, GL_RG, GL_HALF_FLOAT};
    case RenderTextureFormat::RGFloat: return {GL_RG32F, GL_RG, GL_FLOAT};
    case RenderTextureFormat::ARGBHalf:
    case RenderTextureFormat::DefaultHDR: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case RenderTextureFormat::ARGBFloat: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case RenderTextureFormat::RGB565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case RenderTextureFormat::ARGB4444: return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case RenderTextureFormat::ARGB1555: return {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    default: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
  }
}

GLuint MakeTargetTexture(int width, int height, RenderTextureFormat f) {
  const GlFormat gl = FormatOf(f);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Zeros read as clear black in every format; 16 bytes cover the widest pixel.
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 16, 0);
  // Rows of narrow formats need not be a multiple of four bytes long, such as R8 at width 5;
  // alignment 1 stops GL from expecting padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, gl.internal, width, height, 0, gl.format, gl.type, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

GLint WrapOf(TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
    // OpenGL 3.3 core has no mode that mirrors just once, so this repeats the mirroring.
    case TextureWrapMode::MirrorOnce: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
  }
}

// Works on whatever is bound to GL_TEXTURE_2D, so the texture must be bound first.
void SetSampling(const Texture& texture) {
  const GLint filter = texture.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture.wrapMode()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture.wrapMode()));
}

// A soft round spot: what a particle without a texture of its own looks like.
std::vector<std::uint8_t> DotPixels(int size) {
  // Everything starts as opaque white; the loop changes only alpha, so a tint colours the dot
  // evenly.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size) * 4, 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Maps pixel centres to -1..1: at size 32, x = 0 gives -0.96875 and x = 15 gives -0.03125.
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // The square root keeps the middle full and drops faster near the rim. At size 32, pixel
      // (15, 15) is about 0.044 from the centre and gets alpha 249; the corners are farther than 1
      // away and get 0.
      px[static_cast<std::size_t>(y * size + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::sqrt(fade) * 255.0f));
    }
  }
  return px;
}

void FreeTarget(GpuTarget& t) {
  if (t.framebuffer != 0) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color != 0) glDeleteTextures(1, &t.color);
  if (t.depthStencil != 0) glDeleteRenderbuffers(1, &t.depthStencil);
  // Zeroing the names makes a second call harmless and tells TargetOf that there is no
  // framebuffer.
  t = {};
}

}  // namespace

// May be called again with geometry of another size, since glBufferData replaces the whole
// storage.
void GpuMesh::Upload(const GlGeometry& geometry) {
  // The attribute layout and the index buffer binding are stored in the vertex array, so they are
  // set up once, with both buffers bound.
  if (vertexArray == 0) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    SetVertexLayout();
  }
  // Binding the vertex array also brings back its index buffer, so the index upload below reaches
  // this mesh and not the one drawn last.
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(GlVertex)),
               geometry.vertices.data(), GL_DYNAMIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
               geometry.indices.data(), GL_DYNAMIC_DRAW);
  // Draw checks against this copy, so the geometry need not outlive the call.
  ranges = geometry.subMeshes;
}

void GpuMesh::Free() {
  // The three names are made together, so the vertex array stands for all of them.
  if (vertexArray == 0) return;
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
  *this = {};
}

// A range that does not exist or has no indices draws nothing.
void GpuMesh::Draw(int range) const {
  if (range < 0 || static_cast<std::size_t>(range) >= ranges.size() || ranges[static_cast<std::size_t>(range)].count == 0) {
    return;
  }
  const GlGeometry::Range& r = ranges[static_cast<std::size_t>(range)];
  glBindVertexArray(vertexArray);
  // The last argument is a byte offset into the index buffer: first = 6 starts at byte 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(r.first) * sizeof(std::uint32_t)));
}

GlResources::~GlResources() {
  for (auto& [id, e] : meshes_) e.gpu.Free();
  for (auto& [id, e] : textures_) glDeleteTextures(1, &e.name);
  for (auto& [id, e] : targets_) FreeTarget(e.gpu);
  stream_.Free();
  if (white_ != 0) glDeleteTextures(1, &white_);
  if (dot_ != 0) glDeleteTextures(1, &dot_);
}

// Must run before the first lookup that can fall back to white() or dot().
void GlResources::Init() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, false);
  constexpr int kDot = 32;
  dot_ = MakeTexture(kDot, kDot, DotPixels(kDot).data(), true);
}

const GpuMesh& GlResources::MeshOf(const Mesh& mesh) {
  MeshEntry& e = meshes_[mesh.GetInstanceID()];
  // A new entry has no vertex array yet, so it uploads whatever its version says.
  if (e.gpu.vertexArray == 0 || e.version != mesh.version()) {
    e.gpu.Upload(GeometryOfMesh(mesh));
    e.version = mesh.version();
  }
  e.used = frame_;
  return e.gpu;
}

// Each call overwrites the previous geometry, so draw the result before calling again.
const GpuMesh& GlResources::Stream(const GlGeometry& geometry) {
  stream_.Upload(geometry);
  return stream_;
}

GLuint GlResources::Upload(const Texture2D& texture, TextureEntry& e) {
  // glTexSubImage2D can only refill storage of the same size; a changed size needs a new texture.
  const bool resized = e.width != texture.width() || e.height != texture.height();
  if (e.name == 0 || resized) {
    if (e.name != 0) glDeleteTextures(1, &e.name);
    e.name = MakeTexture(texture.width(), texture.height(), texture.GetPixels32().data(), true);
  } else {
    glBindTexture(GL_TEXTURE_2D, e.name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.GetPixels32().data());
  }
  e.width = texture.width(), e.height = texture.height();
  // TextureOf compares this count to skip the upload while the pixels are unchanged.
  e.applyCount = texture.applyCount();
  return e.name;
}

// A dead or null texture, or one of another kind, gives white, which is returned without being
// bound.
GLuint GlResources::TextureOf(const Texture* texture) {
  if (!IsAlive(texture)) return white_;
  if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) {
    // Sampling a render texture that no camera has drawn yet creates its target, filled with
    // zeros.
    const GLuint color = TargetOf(*target).color;
    glBindTexture(GL_TEXTURE_2D, color);
    SetSampling(*texture);
    return color;
  }
  const auto* pixels = dynamic_cast<const Texture2D*>(texture);
  if (pixels == nullptr) return white_;
  TextureEntry& e = textures_[texture->GetInstanceID()];
  if (e.name == 0 || e.applyCount != pixels->applyCount() || e.width != pixels->width() || e.height != pixels->height()) {
    Upload(*pixels, e);
  }
  e.used = frame_;
  glBindTexture(GL_TEXTURE_2D, e.name);
  // Set on each use, so a new filter or wrap mode takes effect without another upload.
  SetSampling(*texture);
  return e.name;
}

// A change of size or format throws the old target away with its picture and starts from zeros.
const GpuTarget& GlResources::TargetOf(const RenderTexture& texture) {
  TargetEntry& e = targets_[texture.GetInstanceID()];
  e.used = frame_;
  // Sizes below 1 are raised to 1, so the attachments always have some storage.
  const int w = std::max(texture.width(), 1), h = std::max(texture.height(), 1);
  const int format = static_cast<int>(texture.format());
  if (e.gpu.framebuffer != 0 && e.gpu.width == w && e.gpu.height == h && e.gpu.format == format) return e.gpu;
  FreeTarget(e.gpu);
  GpuTarget& t = e.gpu;
  t.width = w, t.height = h, t.format = format;
  t.color = MakeTargetTexture(w, h, texture.format());
  glGenRenderbuffers(1, &t.depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
  // Cameras clear and test depth and stencil in render textures as on the screen, so both are
  // attached.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  GLint previous = 0;
  // This can run in the middle of a camera's draws, when an item samples a render texture for the
  // first time. Without restoring the binding, the rest of that camera would land in the new
  // target.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return t;
}

namespace {

// Frees and drops every entry unused for kUnusedFrames.
template <class Map, class Free>
void DropUnused(Map& map, std::int64_t frame, Free free) {
  for (auto it = map.begin(); it != map.end();) {
    // With a limit of 300, an entry last used in frame 10 survives frame 309 and goes in frame
    // 310.
    if (frame - it->second.used < kUnusedFrames) {
      ++it;
      continue;
    }
    free(it->second);
    // erase returns the next entry; the erased iterator must not be advanced.
    it = map.erase(it);
  }
}

}  // namespace

// Meshes and textures dropped here are uploaded again on their next use, but a render target comes
// back blank, as its picture exists only on the GPU.
void GlResources::EndFrame() {
  ++frame_;
  DropUnused(meshes_, frame_, [](MeshEntry& e) { e.gpu.Free(); });
  DropUnused(textures_, frame_, [](TextureEntry& e) { glDeleteTextures(1, &e.name); });
  DropUnused(targets_, frame_, [](TargetEntry& e) { FreeTarget(e.gpu); });
}

}  // namespace engine
