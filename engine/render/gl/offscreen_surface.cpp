/*
 * Gives the renderer an OpenGL context and a framebuffer without a window. Create opens the
 * context through OpenEgl on a display shared by the whole process, then Resize builds the
 * framebuffer, whose completeness is checked last. GL object names belong to the surface's own
 * context, so Resize and the destructor make it current before touching them. The context is owned
 * by Egl, which releases it on failed creation too; the shared display outlives all surfaces.
 */
#include "engine/render/gl/offscreen_surface.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {

struct OffscreenSurface::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;

  // Handles a half-opened state as well, since OpenEgl drops the object when a step fails. A
  // context that is still current is released first, because EGL puts off destroying it while it
  // is current.
  ~Egl() {
    if (display == EGL_NO_DISPLAY) return;
    if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
  }
};

namespace {

// EGL error codes are usually listed in hex: 12289 becomes "0x3001".
std::string Hex(EGLint code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
  return text;
}

// The surfaceless display of the process, started on first use and never terminated: every
// surface's context lives on it (terminating it would end the other surfaces' contexts too).
// Null with the reason when it cannot be had; the answer is kept.
EGLDisplay SharedDisplay(std::string* error) {
  // The lock covers the first start and the reading of its result, so surfaces created on several
  // threads start the display once. error must not be null here; Create passes its own string.
  static std::mutex lock;
  static EGLDisplay display = EGL_NO_DISPLAY;
  static std::string failure;
  static bool tried = false;
  std::lock_guard<std::mutex> hold(lock);
  if (!tried) {
    tried = true;
    // The library is checked first, since epoxy cannot resolve an EGL call without it. A null
    // string means EGL cannot list extensions without a display.
    const char* clientExtensions = epoxy_has_egl() ? eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS) : nullptr;
    EGLint major = 0, minor = 0;
    if (!epoxy_has_egl()) {
      failure = "no EGL library (libEGL.so.1) on this machine";
    } else if (clientExtensions == nullptr ||
               !epoxy_extension_in_string(clientExtensions, "EGL_MESA_platform_surfaceless")) {
      failure = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    } else if (EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
               d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
      failure = "EGL's surfaceless display does not start (" + Hex(eglGetError()) + ")";
    } else {
      display = d;
    }
  }
  if (display == EGL_NO_DISPLAY) *error = failure;
  return display;
}

// Each step's failure names what is missing, so a machine without EGL says why.
std::unique_ptr<OffscreenSurface::Egl> OpenEgl(std::string* error) {
  const EGLDisplay display = SharedDisplay(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  auto egl = std::make_unique<OffscreenSurface::Egl>();
  egl->display = display;
  // The bound API decides what kind of context eglCreateContext makes, and EGL's default is OpenGL
  // ES.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = "EGL offers no desktop OpenGL";
    return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // There is no config and no surface, as drawing goes to a framebuffer object instead of an EGL
  // surface.
  egl->context = eglCreateContext(egl->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (egl->context == EGL_NO_CONTEXT) {
    *error = "no OpenGL 3.3 core context from EGL (" + Hex(eglGetError()) + ")";
    return nullptr;
  }
  if (!eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl->context)) {
    *error = "the OpenGL context cannot be made current (" + Hex(eglGetError()) + ")";
    return nullptr;
  }
  return egl;
}

}  // namespace

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int width, int height, std::string* error) {
  std::string why;
  auto egl = OpenEgl(&why);
  if (!egl) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  std::unique_ptr<OffscreenSurface> surface(new OffscreenSurface(std::move(egl)));
  surface->Resize(width, height);
  // Resize leaves the new framebuffer bound, so this checks the one just made. Returning null
  // destroys the surface and its context.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error != nullptr) *error = "the offscreen framebuffer is incomplete";
    return nullptr;
  }
  return surface;
}

OffscreenSurface::OffscreenSurface(std::unique_ptr<Egl> egl) : egl_(std::move(egl)) {}

// The body runs before egl_ is destroyed, so the context still exists while its objects are
// deleted.
OffscreenSurface::~OffscreenSurface() {
  if (MakeCurrent()) FreeFramebuffer();
}

// Asks EGL what is current instead of remembering it, because another surface may have taken over
// the thread since.
bool OffscreenSurface::MakeCurrent() {
  if (eglGetCurrentContext() == egl_->context) return true;
  return eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context) == EGL_TRUE;
}

void OffscreenSurface::Resize(int width, int height) {
  width = std::max(width, 1), height = std::max(height, 1);
  // The framebuffer test matters on the first call: width_ and height_ start at 1, so a request
  // for 0 x 0, raised to 1 x 1, would otherwise match and build nothing.
  if (framebuffer_ != 0 && width == width_ && height == height_) return;
  if (!MakeCurrent()) return;
  FreeFramebuffer();
  width_ = width, height_ = height;
  MakeFramebuffer();
}

// Expects the context to be current and any old framebuffer freed; it leaves the new one bound.
// Renderbuffers are enough, as these attachments are not sampled as textures.
void OffscreenSurface::MakeFramebuffer() {
  GLuint names[2] = {0, 0};
  glGenRenderbuffers(2, names);
  color_ = names[0], depthStencil_ = names[1];
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  // Depth and stencil share one buffer, attached to both points at once below.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  framebuffer_ = fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
}

void OffscreenSurface::FreeFramebuffer() {
  if (framebuffer_ == 0) return;
  const GLuint fbo = framebuffer_;
  const GLuint buffers[2] = {color_, depthStencil_};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(2, buffers);
  // Zero marks the framebuffer as absent, so a second call does nothing.
  framebuffer_ = color_ = depthStencil_ = 0;
}

}  // namespace engine
