#pragma once
// GPU copies of the render state, made on first use and refreshed when their source changes:
// meshes (by version), textures (by Apply count and size) and render textures (a framebuffer
// with a colour texture and depth-stencil). Copies unused for a while are freed, so destroyed
// sources do not pile up. Internal to the GL renderer; needs its context current.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/object.h"
#include "engine/render/gl/geometry.h"

namespace engine {

class Mesh;
class RenderTexture;
class Texture;
class Texture2D;

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  std::vector<GlGeometry::Range> ranges;

  // Replaces the buffers' contents (making them on first use).
  void Upload(const GlGeometry& geometry);
  void Free();
  // Draws one range (sub-mesh); an index past the end draws nothing.
  void Draw(int range) const;
};

struct GpuTarget {
  GLuint framebuffer = 0;
  GLuint color = 0;  // the texture materials sample
  GLuint depthStencil = 0;
  int width = 0;
  int height = 0;
  int format = -1;  // the RenderTextureFormat it was made with
};

class GlResources {
 public:
  GlResources() = default;
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  void Init();
  const GpuMesh& MeshOf(const Mesh& mesh);
  // A geometry built this frame, through one reused set of buffers.
  const GpuMesh& Stream(const GlGeometry& geometry);
  // The GL texture to sample for a texture (a render texture's colour); null gives white.
  GLuint TextureOf(const Texture* texture);
  const GpuTarget& TargetOf(const RenderTexture& texture);
  GLuint white() const { return white_; }
  GLuint dot() const { return dot_; }

  // Called once a frame: frees copies unused for a few seconds of frames.
  void EndFrame();

 private:
  struct MeshEntry {
    GpuMesh gpu;
    std::uint32_t version = 0;
    std::int64_t used = 0;
  };
  struct TextureEntry {
    GLuint name = 0;
    int applyCount = -1;
    int width = 0;
    int height = 0;
    std::int64_t used = 0;
  };
  struct TargetEntry {
    GpuTarget gpu;
    std::int64_t used = 0;
  };
  GLuint Upload(const Texture2D& texture, TextureEntry& entry);

  std::unordered_map<InstanceId, MeshEntry> meshes_;
  std::unordered_map<InstanceId, TextureEntry> textures_;
  std::unordered_map<InstanceId, TargetEntry> targets_;
  GpuMesh stream_;
  GLuint white_ = 0;
  GLuint dot_ = 0;
  std::int64_t frame_ = 0;
};

}  // namespace engine
