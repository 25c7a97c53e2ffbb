/*
 * Draws frames by turning each camera's draw items into GL state, uniforms and indexed draws. A
 * frame runs BeginFrame, then the camera calls, then EndFrame; BeginFrame records in ready whether
 * the context could be made current, and the others do nothing without it. For each item, the
 * shader table gives a look, the look picks the program and fixed state, and the material supplies
 * the uniform values, with defaults for what it lacks. GL state outlives a draw, so every draw
 * sets all the state it depends on, and Unbind reopens the write masks after each camera. Meshes,
 * textures and render targets come from GlResources, which uploads them on demand.
 */
#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl/draw_list.h"
#include "engine/render/gl/gl_programs.h"
#include "engine/gui/gui_pass.h"
#include "engine/platform/screen.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gui_painter.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// One light for every lit surface: from above, a little from the left and the front.
constexpr float kLight[3] = {0.3f, -0.8f, 0.52f};

// A plain copy of a framebuffer name and its pixel size, so the screen and a render texture are
// handled alike.
struct Target {
  GLuint framebuffer = 0;
  int width = 1;
  int height = 1;
};

// Either is enough, so a value set on the material counts even when HasProperty denies it.
bool Declares(const Material& m, int id) { return m.HasProperty(id) || m.IsSet(id); }

// The colour of the material's current row of its colour-set table; white without a table.
Color ColorSetOf(const Material& m, const ShaderLook& look) {
  const int id = Shader::PropertyToID(look.colorSet);
  // The cast gives null for a missing texture and for one that is not a Texture2D, such as a
  // render texture; both end as white.
  const auto* table = dynamic_cast<const Texture2D*>(m.GetTexture(look.colorSetTexture));
  if (!Declares(m, id) || table == nullptr) return Color::White();
  // Out-of-range rows stick to the nearest edge: with a table 4 high, 7 reads row 3 and -1 reads
  // row 0.
  const int row = std::clamp(m.GetInt(id), 0, table->height() - 1);
  return table->GetPixel(std::min(look.colorSetColumn, table->width() - 1), row);
}

// The look's colour property, else "_TintColor", else white, times its colour set's colour; a
// renderer's property block wins.
Color TintOf(const DrawItem& item, const ShaderLook& look) {
  static const int tint = Shader::PropertyToID("_TintColor");
  Color c = Color::White();
  if (const Material* m = item.material) {
    const int id = Shader::PropertyToID(look.color);
    if (Declares(*m, id)) c = m->GetColor(id);
    else if (Declares(*m, tint)) c = m->GetColor(tint);
    // Runs after the colour is chosen, so it also tints the white default.
    if (!look.colorSet.empty()) c = c * ColorSetOf(*m, look);
  }
  if (item.renderer != nullptr && item.renderer->HasPropertyBlock()) {
    MaterialPropertyBlock block;
    item.renderer->GetPropertyBlock(block);
    // Replaces the result outright, so the colour set does not multiply a block's colour.
    if (block.HasValue(look.color)) c = block.GetColor(look.color);
  }
  return c;
}

// A null material and an undeclared property both give the fallback, so callers can pass
// item.material unchecked.
float FloatOr(const Material* m, std::string_view name, float fallback) {
  if (m == nullptr) return fallback;
  const int id = Shader::PropertyToID(name);
  return Declares(*m, id) ? m->GetFloat(id) : fallback;
}

Color ColorOr(const Material* m, std::string_view name, const Color& fallback) {
  if (m == nullptr) return fallback;
  const int id = Shader::PropertyToID(name);
  return Declares(*m, id) ? m->GetColor(id) : fallback;
}

// Program kinds not listed share the plain program and differ only in the state and texture set
// around it.
GlVariant VariantOf(GlProgram p) {
  if (p == GlProgram::Lit) return GlVariant::Lit;
  if (p == GlProgram::Reveal) return GlVariant::Reveal;
  if (p == GlProgram::BlobField) return GlVariant::BlobField;
  if (p == GlProgram::Slime) return GlVariant::Slime;
  return GlVariant::Plain;
}

// The blob arrays, as many entries as "_BlobPositionsArrayLength" says, the arrays hold and the
// program sums.
void SetBlobUniforms(const GlProgramHandle& p, const Material* m) {
  static const int positionsId = Shader::PropertyToID("_BlobPositions");
  static const int deformsId = Shader::PropertyToID("_BlobDeforms");
  static const int lengthId = Shader::PropertyToID("_BlobPositionsArrayLength");
  if (m == nullptr) {
    // Uniforms keep their value between draws, so the count must be zeroed or the previous draw's
    // blobs would show up here.
    glUniform1i(p.blobCount, 0);
    return;
  }
  const std::vector<Vector4> positions = m->GetVectorArray(positionsId);
  std::vector<Vector4> deforms = m->GetVectorArray(deformsId);
  // Missing deforms become 1, which leaves a blob round, and both arrays end up equally long so
  // the upload below stays in bounds.
  deforms.resize(positions.size(), Vector4(1, 1, 1, 1));
  // A stated length of 40 with 36 positions gives min 36, then 32 after the clamp; a negative
  // length gives 0.
  const int count = std::clamp(std::min(m->GetInt(lengthId), static_cast<int>(positions.size())), 0, kMaxFieldBlobs);
  glUniform1i(p.blobCount, count);
  // The vectors may be empty here, and then they have no element 0 to point at.
  if (count == 0) return;
  // The count is in vec4s, read straight from the vector's memory; this relies on Vector4 being
  // four packed floats starting at x.
  glUniform4fv(p.blobPositions, count, &positions[0].x);
  glUniform4fv(p.blobDeforms, count, &deforms[0].x);
}

// The kinds listed here get the white texel in BindTexture. For those on the plain program the
// texture product then changes nothing, and the blob field overwrites the sampled colour.
bool SamplesTexture(GlProgram p) {
  return p != GlProgram::UnlitColor && p != GlProgram::VertexColor && p != GlProgram::ScreenColor &&
         p != GlProgram::StencilWrite && p != GlProgram::BlobField;
}

// An explicit blend in the look wins; Auto goes by the item's queue. DrawCamera passes the same
// answer to CollectDraws, so collecting and drawing agree on what blends.
GlBlend BlendOf(const ShaderLook& look, const DrawItem& item) {
  if (look.blend != GlBlend::Auto) return look.blend;
  return item.queue > kLastOpaqueQueue ? GlBlend::Alpha : GlBlend::Opaque;
}

// Sets both the on and the off case of each switch, because the previous item's state is still in
// force.
void ApplyState(const ShaderLook& look, const DrawItem& item) {
  const GlBlend blend = BlendOf(look, item);
  if (blend == GlBlend::Opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // Additive leaves the target's alpha as it was. The other mode accumulates coverage: alpha 0.5
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    if (blend == GlBlend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (look.ztest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  // Blended draws do not write depth, so they cannot hide what is drawn behind them later.
  glDepthMask(look.zwrite && blend == GlBlend::Opaque ? GL_TRUE : GL_FALSE);
  if (look.cull && !item.twoSided) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  // A stencil-writing look leaves no colour, only its mark in the stencil buffer.
  const bool writesColor = look.stencil != GlStencil::Write;
  glColorMask(writesColor, writesColor, writesColor, writesColor);
  if (look.stencil == GlStencil::None) {
    glDisable(GL_STENCIL_TEST);
  } else {
    glEnable(GL_STENCIL_TEST);
    const bool write = look.stencil == GlStencil::Write;
    glStencilFunc(write ? GL_ALWAYS : GL_EQUAL, look.stencilRef, 0xFF);
    // The reference is written only where the depth test passes too. Other stencil looks draw
    // where the stored value equals their reference and leave it unchanged.
    glStencilOp(GL_KEEP, GL_KEEP, write ? GL_REPLACE : GL_KEEP);
    glStencilMask(write ? 0xFF : 0x00);
  }
}

}  // namespace

// The members own GL objects, so an Impl has to be destroyed while the surface's context is
// current.
struct GlRenderer::Impl {
  RenderSurface& surface;
  ShaderTable table;
  GlPrograms programs;
  GlResources resources;
  GuiPainter gui;
  // Set by BeginFrame for the whole frame.
  bool ready = false;
  std::int64_t frames = 0;
  // Holds shader names and the key "gl error", so each is logged once in the renderer's life and
  // not every frame.
  std::set<std::string> warned;

  Impl(RenderSurface& s, ShaderTable t) : surface(s), table(std::move(t)) {}

  // An item without a material gets a built-in look: flat colour for the error fallback, alpha
  // blending otherwise. A material without a shader is looked up by its own name.
  const ShaderLook& LookOf(const DrawItem& item) {
    static const ShaderLook error = ShaderLook::For(GlProgram::UnlitColor);
    static const ShaderLook sprite = ShaderLook::For(GlProgram::AlphaBlend);
    if (item.material == nullptr) return item.fallback == DrawFallback::Error ? error : sprite;
    const Shader* shader = item.material->shader();
    const std::string& name = shader != nullptr ? shader->name() : item.material->name();
    // insert reports true only the first time a name goes in, which limits the warning to one per
    // name.
    if (!table.Knows(name) && warned.insert(name).second) {
      Debug::LogWarning("renderer: the shader '" + name + "' is not in the shader table; it is drawn with the default look");
    }
    return table.Find(name).Pass(item.pass);
  }

  // A render texture gets its framebuffer on first use, through GlResources, so a camera can draw
  // into one that nothing has touched before.
  Target TargetOf(const Camera& camera) {
    if (const RenderTexture* t = camera.targetTexture()) {
      const GpuTarget& gpu = resources.TargetOf(*t);
      return {gpu.framebuffer, gpu.width, gpu.height};
    }
    return {surface.framebuffer(), surface.width(), surface.height()};
  }

  // The camera's target, viewport and scissor; false when its viewport is empty.
  bool BindCamera(const Camera& camera) {
    const Target target = TargetOf(camera);
    const Rect r = camera.rect();
    // Parts of the viewport outside the target are cut off: an x range of -0.5 to 0.5 becomes 0 to
    // 0.5, not a shifted full width.
    const float x0 = std::clamp(r.xMin(), 0.0f, 1.0f), x1 = std::clamp(r.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(r.yMin(), 0.0f, 1.0f), y1 = std::clamp(r.yMax(), 0.0f, 1.0f);
    const auto px = [](float f, int size) { return static_cast<GLint>(std::lround(f * static_cast<float>(size))); };
    const GLint vx = px(x0, target.width), vy = px(y0, target.height);
    // Edges are rounded, not sizes, so neighbouring viewports meet without a gap or overlap. On a
    // target 101 wide, halves split at lround(50.5) = 51 and get 51 and 50 pixels.
    const GLsizei vw = px(x1, target.width) - vx, vh = px(y1, target.height) - vy;
    // Returns before any GL state changes, so the caller has nothing to unbind.
    if (vw <= 0 || vh <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    // glClear ignores the viewport; the scissor is what keeps a camera's clear inside its own
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    return true;
  }

  // Write masks also apply to glClear, so a mask left closed by the last item would spoil a later
  // clear.
  static void Unbind() {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
  }

  static void Clear(const Camera& camera) {
    GLbitfield bits = 0;
    switch (camera.clearFlags()) {
      // Skybox clears to the background colour just as SolidColor does.
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor: {
        const Color c = camera.backgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        break;
      }
      case CameraClearFlags::Depth:
        bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    if (bits == 0) return;
    // glClear obeys the write masks, so they are opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(bits);
  }

  // The program must be in use before the glUniform calls, which act on the current one. The list
  // is needed because an item names its generated geometry by an index into it.
  void Draw(const DrawItem& item, const DrawList& list, const Matrix4x4& viewProjection) {
    const ShaderLook& look = LookOf(item);
    const GlProgramHandle& p = programs.Get(VariantOf(look.program));
    glUseProgram(p.program);
    ApplyState(look, item);
    // GL_FALSE means no transpose, so Matrix4x4 has to store its values column by column.
    glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.m);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m);
    // The error fallback shows as plain magenta; its property block is not consulted.
    const Color tint = item.material == nullptr && item.fallback == DrawFallback::Error ? Color::Magenta() : TintOf(item, look);
    glUniform4f(p.color, tint.r, tint.g, tint.b, tint.a);
    glUniform1f(p.alpha, FloatOr(item.material, look.alpha, 1.0f));
    glUniform3f(p.lightDirection, kLight[0], kLight[1], kLight[2]);
    // The defaults, progress 1 and no inversion, show the picture at its full colour and alpha.
    if (look.program == GlProgram::Reveal) {
      const Color start = ColorOr(item.material, "_StartColor", Color::White());
      glUniform4f(p.startColor, start.r, start.g, start.b, start.a);
      glUniform1f(p.invert, FloatOr(item.material, "_Invert", 0.0f));
      glUniform1f(p.progress, FloatOr(item.material, "_Progress", 1.0f));
    }
    if (look.program == GlProgram::BlobField) SetBlobUniforms(p, item.material);
    if (look.program == GlProgram::Slime) {
      static const int corrector = Shader::PropertyToID("_PixelCorrector");
      const Vector4 v = item.material != nullptr ? item.material->GetVector(corrector) : Vector4(0, 0, 1, 1);
      glUniform4f(p.pixelCorrector, v.x, v.y, v.z, v.w);
    }
    SetBand(p, look, item.material);
    // Texture binds go to the active unit, so unit 0 is selected before BindTexture, and the
    // sampler is pointed at the same unit.
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(p.texture, 0);
    BindTexture(item, look);
    // Generated geometry wins over a mesh, and its index 0 is valid. Stream reuses one buffer, so
    // the draw has to follow at once.
    if (item.geometry >= 0) {
      resources.Stream(list.geometries[static_cast<std::size_t>(item.geometry)]).Draw(item.subMesh);
    } else if (item.mesh != nullptr) {
      resources.MeshOf(*item.mesh).Draw(item.subMesh);
    }
  }

  // An empty bandStart name switches the band off. The uniforms are still written, as the shared
  // program would otherwise keep the band of an earlier item. The fallbacks 0 and 1 keep
  // everything between y = 0.5 and y = -0.5 of the mesh.
  static void SetBand(const GlProgramHandle& p, const ShaderLook& look, const Material* m) {
    const bool on = !look.bandStart.empty();
    glUniform3f(p.band, on ? FloatOr(m, look.bandStart, 0.0f) : 0.0f, on ? FloatOr(m, look.bandEnd, 1.0f) : 1.0f, on ? 1.0f : 0.0f);
    glUniform1f(p.panner, look.panner.empty() ? 0.0f : FloatOr(m, look.panner, 0.0f));
  }

  // The item's own texture comes first, then the material's, then the soft dot for particles, then
  // white.
  void BindTexture(const DrawItem& item, const ShaderLook& look) {
    GLuint name = resources.white();
    if (SamplesTexture(look.program)) {
      const Texture* t = item.texture;
      if (t == nullptr && item.material != nullptr) t = item.material->GetTexture(look.texture);
      if (t != nullptr) name = resources.TextureOf(t);
      else if (item.fallback == DrawFallback::Particle) name = resources.dot();
    }
    // TextureOf may return the white texture without binding it, and the dot is not bound before
    // this either.
    glBindTexture(GL_TEXTURE_2D, name);
  }
};

// The order matters: the version query and the builds need a current context, and Init runs only
// once the programs exist.
std::unique_ptr<GlRenderer> GlRenderer::Create(RenderSurface& surface, ShaderTable table, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<GlRenderer> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  if (!surface.MakeCurrent()) return fail("the render surface's GL context cannot be made current");
  // epoxy reports the version as major * 10 + minor, so 33 is 3.3.
  if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version()));
  auto impl = std::make_unique<Impl>(surface, std::move(table));
  // Build writes through its pointer unchecked, while the caller's error may be null; the local
  // string bridges the two.
  std::string why;
  if (!impl->programs.Build(&why) || !impl->gui.Build(&why)) return fail(why);
  impl->resources.Init();
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRenderer::~GlRenderer() {
  // GL names belong to the context: free them while it is current.
  if (!impl_->surface.MakeCurrent()) Debug::LogWarning("renderer: its GL context is gone; GPU copies are left to it");
}

RenderSurface& GlRenderer::surface() const { return impl_->surface; }
std::int64_t GlRenderer::framesDrawn() const { return impl_->frames; }

void GlRenderer::BeginFrame() {
  impl_->ready = impl_->surface.MakeCurrent();
  if (!impl_->ready) return;
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->surface.framebuffer());
  // A scissor still enabled would limit the clear below to part of the screen.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, impl_->surface.width(), impl_->surface.height());
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glFrontFace(GL_CW);  // front faces wind clockwise as seen
  glCullFace(GL_BACK);
  // Equal depth passes, so a second pass over the same surface is not rejected.
  glDepthFunc(GL_LEQUAL);
}

void GlRenderer::DrawCamera(Camera& camera) {
  if (!impl_->ready || !impl_->BindCamera(camera)) return;
  Impl::Clear(camera);
  // The callback tells the collector whether an item blends, using the same look and rule as the
  // draw itself.
  const DrawList list =
      CollectDraws(camera, [this](const DrawItem& item) { return BlendOf(impl_->LookOf(item), item) != GlBlend::Opaque; });
  // Applied right to left: world to camera space, then projection to clip space.
  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  for (const DrawItem& item : list.items) impl_->Draw(item, list, viewProjection);
  Impl::Unbind();
}

// Does not clear, so its items go on top of what the target already holds. An empty list returns
// before the target is bound.
void GlRenderer::DrawHandDrawn(Camera& camera) {
  if (!impl_->ready) return;
  const DrawList list = CollectHandDrawn(camera);
  if (list.items.empty() || !impl_->BindCamera(camera)) return;
  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  for (const DrawItem& item : list.items) impl_->Draw(item, list, viewProjection);
  Impl::Unbind();
}

void GlRenderer::EndFrame() {
  if (!impl_->ready) return;
  // The last camera may have left a render texture bound or a smaller viewport set.
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->surface.framebuffer());
  glViewport(0, 0, impl_->surface.width(), impl_->surface.height());
  // The GUI goes over every camera, in GUI pixels across the whole screen.
  impl_->gui.Draw(GuiPass::lastFrame(), impl_->resources, Screen::width(), Screen::height());
  // Comes after the GUI, which also draws through the resources, so that whatever it used counts
  // for this frame before old entries are dropped.
  impl_->resources.EndFrame();
  // glGetError takes one recorded error per call, so this names one even if the frame raised
  // several.
  if (const GLenum e = glGetError(); e != GL_NO_ERROR && impl_->warned.insert("gl error").second) {
    Debug::LogWarning("renderer: GL reported error " + std::to_string(e) + " in a frame");
  }
  impl_->surface.Present();
  ++impl_->frames;
}

// Returns the default Picture when the context cannot be made current. GL delivers rows from the
// bottom up, so the first row in rgba is the lowest on screen.
Picture GlRenderer::ReadScreen() {
  Picture image;
  if (!impl_->surface.MakeCurrent()) return image;
  image.width = impl_->surface.width();
  image.height = impl_->surface.height();
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->surface.framebuffer());
  // Rows are written without padding, which is what the size of the buffer assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return image;
}

}  // namespace engine
