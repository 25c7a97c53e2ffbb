/*
 * Compiles one vertex and one fragment source into five linked programs, told apart only by the
 * #define lines put in front of both stages. Build links them one by one and stores each with its
 * uniform locations in the slot that Get later reads by GlVariant. Errors travel up as text
 * through a string pointer, and a failed stage frees what it had made. A GL context must be
 * current for all of it, the destructor included. SetVertexLayout is the other half of the
 * contract: it feeds the attribute slots that the vertex source names.
 */
#include "engine/render/gl/gl_programs.h"

#include <cstddef>

#include "engine/render/gl/geometry.h"

namespace engine {
namespace {

// The location numbers must match the slots in SetVertexLayout. vBand uses the untransformed y, so
// it runs from 0 at y = 0.5 to 1 at y = -0.5 wherever the model stands. The inverse transpose
// keeps normals perpendicular to the surface under uneven scaling.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vNormal;
out vec3 vWorld;
out float vBand;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vBand = 0.5 - aPosition.y;
  gl_Position = uViewProjection * world;
  vUv = aUv;
  vColor = aColor;
  vNormal = mat3(transpose(inverse(uModel))) * aNormal;
}
)";

// In Field, b.w is the squared radius: at d·d = b.w, k is (1 - 0.25) / 0.75 = 1 and the blob adds
// 0.5, so two blobs touching there sum to 1. The SLIME variant then reads such a field from
// uTexture's red channel and cuts its edge around 0.5. With uPixelCorrector x = 4 and width 8, a
// world x of 0 samples at 1 - 4/8 = 0.5.
constexpr const char* kFragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vNormal;
in vec3 vWorld;
in float vBand;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uAlpha;
uniform vec3 uLightDirection;
uniform vec4 uStartColor;
uniform float uInvert;
uniform float uProgress;
#ifdef BLOB_FIELD
uniform vec4 uBlobPositions[MAX_BLOBS];
uniform vec4 uBlobDeforms[MAX_BLOBS];
uniform int uBlobCount;
// A lone blob gives 0.5 at its radius and nothing past twice it, so near blobs merge.
float Field() {
  float f = 0.0;
  for (int i = 0; i < uBlobCount; ++i) {
    vec4 b = uBlobPositions[i];
    if (b.w <= 0.0) continue;
    vec2 d = (vWorld.xy - b.xy) / max(uBlobDeforms[i].xy, vec2(0.05));
    float k = max(1.0 - dot(d, d) / (4.0 * b.w), 0.0) / 0.75;
    f += 0.5 * k * k;
  }
  return f;
}
#endif
#ifdef SLIME
// (right edge x, bottom y, width, height) of the field's picture on the plane z = 0.
uniform vec4 uPixelCorrector;
#endif
uniform vec3 uBand;  // start, end, on
uniform float uPanner;
out vec4 fragColor;
void main() {
  if (uBand.z > 0.5 && (vBand < uBand.x || vBand > uBand.y)) discard;
#if defined(SLIME)
  vec2 at = vec2(1.0 - (uPixelCorrector.x - vWorld.x) / max(uPixelCorrector.z, 1e-4),
                 (vWorld.y - uPixelCorrector.y) / max(uPixelCorrector.w, 1e-4));
  float field = texture(uTexture, at).r;
  vec4 c = uColor * vColor;
  c.rgb *= mix(0.75, 1.15, smoothstep(0.5, 0.9, field));
  c.a *= smoothstep(0.46, 0.54, field);
#else
  vec4 c = uColor * vColor * texture(uTexture, vUv + vec2(0.0, uPanner));
#endif
#ifdef BLOB_FIELD
  c = vec4(vec3(clamp(Field(), 0.0, 1.0)), 1.0);
#endif
#ifdef LIT
  float facing = max(dot(normalize(vNormal), -uLightDirection), 0.0);
  c.rgb *= 0.45 + 0.55 * facing;
#endif
#ifdef REVEAL
  vec3 shown = uInvert > 0.5 ? vec3(1.0) - c.rgb : c.rgb;
  c = vec4(mix(uStartColor.rgb, shown, uProgress), c.a * uProgress);
#endif
  fragColor = vec4(c.rgb, c.a * uAlpha);
}
)";

// GLSL wants #version before everything else, so the defines go between it and the body. Returns 0
// on failure, with up to 1023 characters of log; error must not be null.
GLuint Compile(GLenum kind, const std::string& defines, const char* body, std::string* error) {
  const std::string source = "#version 330 core\n" + defines + body;
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  *error = std::string("a shader does not compile: ") + log;
  glDeleteShader(shader);
  return 0;
}

// Writes to out only after a successful link. A uniform that the variant does not use gets
// location -1, which glUniform calls ignore, so drawing code can set the common uniforms without
// asking which variant it has.
bool Link(const std::string& defines, GlProgramHandle& out, std::string* error) {
  const GLuint p = BuildProgram(defines, kVertexSource, kFragmentSource, error);
  if (p == 0) return false;
  out.program = p;
  out.model = glGetUniformLocation(p, "uModel");
  out.viewProjection = glGetUniformLocation(p, "uViewProjection");
  out.color = glGetUniformLocation(p, "uColor");
  out.alpha = glGetUniformLocation(p, "uAlpha");
  out.texture = glGetUniformLocation(p, "uTexture");
  out.lightDirection = glGetUniformLocation(p, "uLightDirection");
  out.startColor = glGetUniformLocation(p, "uStartColor");
  out.invert = glGetUniformLocation(p, "uInvert");
  out.progress = glGetUniformLocation(p, "uProgress");
  out.blobPositions = glGetUniformLocation(p, "uBlobPositions");
  out.blobDeforms = glGetUniformLocation(p, "uBlobDeforms");
  out.blobCount = glGetUniformLocation(p, "uBlobCount");
  out.pixelCorrector = glGetUniformLocation(p, "uPixelCorrector");
  out.band = glGetUniformLocation(p, "uBand");
  out.panner = glGetUniformLocation(p, "uPanner");
  return true;
}

}  // namespace

// Both stages get the same defines. The caller owns the returned program.
GLuint BuildProgram(const std::string& defines, const char* vertex, const char* fragment, std::string* error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, error);
  if (vs == 0) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it along with the program, so nothing else
  // has to track the two shaders.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return p;
  char log[1024] = {};
  glGetProgramInfoLog(p, sizeof log, nullptr, log);
  *error = std::string("a shader program does not link: ") + log;
  glDeleteProgram(p);
  return 0;
}

GlPrograms::~GlPrograms() {
  for (const GlProgramHandle& p : programs_) {
    // Slots that Build never reached or could not link still hold 0.
    if (p.program != 0) glDeleteProgram(p.program);
  }
}

// The slot numbers must follow the values of GlVariant, since Get casts the variant to an index.
// The chain stops at the first failure, which keeps that log in error; programs linked before it
// are freed by the destructor.
bool GlPrograms::Build(std::string* error) {
  // Passing the constant into the shader keeps its array size equal to the limit that the renderer
  // clamps its blob count to.
  const std::string field = "#define BLOB_FIELD\n#define MAX_BLOBS " + std::to_string(kMaxFieldBlobs) + "\n";
  return Link("", programs_[0], error) && Link("#define LIT\n", programs_[1], error) &&
         Link("#define REVEAL\n", programs_[2], error) && Link(field, programs_[3], error) &&
         Link("#define SLIME\n", programs_[4], error);
}

// Needs the vertex array and its vertex buffer bound: each glVertexAttribPointer call records the
// buffer bound to GL_ARRAY_BUFFER at that moment.
void SetVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
  // With a buffer bound, GL reads the pointer argument as a byte offset into it.
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlVertex, color)));
}

}  // namespace engine
