#pragma once
// The compiled GLSL programs behind the generic looks: one source, three variants (plain,
// lit, the loading icon's reveal). Needs a current GL context; internal to the GL renderer.
#include <epoxy/gl.h>

#include <string>

namespace engine {

enum class GlVariant { Plain = 0, Lit = 1, Reveal = 2 };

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
  GlProgramHandle programs_[3];
};

// The vertex layout of GlVertex on attribute slots 0..3 of the bound vertex array.
void SetVertexLayout();

}  // namespace engine
