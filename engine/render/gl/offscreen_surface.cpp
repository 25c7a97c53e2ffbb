#include "engine/render/gl/offscreen_surface.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

namespace engine {

struct OffscreenSurface::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;

  ~Egl() {
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
    eglReleaseThread();
  }
};

namespace {

std::string Hex(EGLint code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
  return text;
}

// Each step's failure names what is missing, so a machine without EGL says why.
std::unique_ptr<OffscreenSurface::Egl> OpenEgl(std::string* error) {
  if (!epoxy_has_egl()) {
    *error = "no EGL library (libEGL.so.1) on this machine";
    return nullptr;
  }
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (clientExtensions == nullptr || !epoxy_extension_in_string(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    *error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    return nullptr;
  }
  auto egl = std::make_unique<OffscreenSurface::Egl>();
  egl->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (egl->display == EGL_NO_DISPLAY || !eglInitialize(egl->display, &major, &minor)) {
    *error = "EGL's surfaceless display does not start (" + Hex(eglGetError()) + ")";
    egl->display = EGL_NO_DISPLAY;
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = "EGL offers no desktop OpenGL";
    return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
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
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error != nullptr) *error = "the offscreen framebuffer is incomplete";
    return nullptr;
  }
  return surface;
}

OffscreenSurface::OffscreenSurface(std::unique_ptr<Egl> egl) : egl_(std::move(egl)) {}

OffscreenSurface::~OffscreenSurface() {
  if (MakeCurrent()) FreeFramebuffer();
}

bool OffscreenSurface::MakeCurrent() {
  if (eglGetCurrentContext() == egl_->context) return true;
  return eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context) == EGL_TRUE;
}

void OffscreenSurface::Resize(int width, int height) {
  width = std::max(width, 1), height = std::max(height, 1);
  if (framebuffer_ != 0 && width == width_ && height == height_) return;
  if (!MakeCurrent()) return;
  FreeFramebuffer();
  width_ = width, height_ = height;
  MakeFramebuffer();
}

void OffscreenSurface::MakeFramebuffer() {
  GLuint names[2] = {0, 0};
  glGenRenderbuffers(2, names);
  color_ = names[0], depthStencil_ = names[1];
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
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
  framebuffer_ = color_ = depthStencil_ = 0;
}

}  // namespace engine
