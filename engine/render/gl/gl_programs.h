#pragma once
// The compiled GLSL programs behind the generic looks: one source, five variants (plain, lit,
// the loading icon's reveal, and the merged slime's blob field and its composite). Needs a current GL context; internal to the GL renderer.
#include <epoxy/gl.h>

#include <string>

namespace engine {

enum class GlVariant { Plain = 0, Lit = 1, Reveal = 2, BlobField = 3, Slime = 4 };

// The most blobs one blob-field draw sums; entries past it are ignored.
inline constexpr int kMaxFieldBlobs = 32;

struct GlProgramHandle {
  GLuint program = 0;
  GLint model = -1;
  GLint viewProjection = -1;
  GLint color = -1;
  GLint alpha = -1;
  GLint texture = -1;
  GLint lightDirection = -1;
  GLint startColor = -1;
  GLint invert = -1;
  GLint progress = -1;
  GLint blobPositions = -1;
  GLint blobDeforms = -1;
  GLint blobCount = -1;
  GLint pixelCorrector = -1;
  GLint band = -1;
  GLint panner = -1;
};

// A linked program from GLSL bodies (after "#version 330 core" and `defines`); 0 with the
// compiler's or linker's log in *error.
GLuint BuildProgram(const std::string& defines, const char* vertex, const char* fragment, std::string* error);

class GlPrograms {
 public:
  GlPrograms() = default;
  ~GlPrograms();
  GlPrograms(const GlPrograms&) = delete;
  GlPrograms& operator=(const GlPrograms&) = delete;

  // False with the compiler's or linker's log in *error.
  bool Build(std::string* error);
  const GlProgramHandle& Get(GlVariant variant) const { return programs_[static_cast<int>(variant)]; }

 private:
  GlProgramHandle programs_[5];
};

// The vertex layout of GlVertex on attribute slots 0..3 of the bound vertex array.
void SetVertexLayout();

}  // namespace engine
