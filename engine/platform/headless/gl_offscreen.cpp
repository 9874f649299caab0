/*
 * Makes an OpenGL ES 3 context through EGL with no window, and a framebuffer object of the asked
 * size to draw into. Create tries two kinds of display in turn and fills the handle members only
 * once a context is current; it then checks the GL version and builds the target. A non-null
 * context_ marks a live context, and MakeCurrent, Resize and Destroy each test it first. Failures
 * inside Create go through Destroy, so no half-made state stays behind, and the reason is left in
 * description_.
 */
#include "engine/platform/headless/gl_offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/gfx/gl.h"

namespace pel {

namespace {

// EGL displays are shared per process and stay initialised until it exits:
// terminating one unloads Mesa's driver, whose allocations then read as leaks to
// the sanitizers, and a later context would pay for loading it again.

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  // Matches whole words only. Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image",
  // the first hit is followed by '_' and refused; p moves on 13 characters and the second hit,
  // ended by the NUL, counts.
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

EGLDisplay SurfacelessDisplay() {
  // Asked without a display, EGL lists its client extensions, or returns null if it has none to
  // report; HasExtension takes null as "not there".
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
  // eglGetProcAddress may return a pointer even for a function that is not supported, so the
  // extension check has to come first.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

EGLContext CreateContext(EGLDisplay display, EGLConfig config) {
  // 3.0 is the least accepted: the driver may hand back a later compatible version such as 3.2.
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}

EGLConfig ChooseConfig(EGLDisplay display, bool pbuffer) {
  // A surface type of 0 asks for no surface support at all. Leaving the attribute out would not do
  // the same, as EGL then defaults to requiring window support.
  const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                               EGL_SURFACE_TYPE,    pbuffer ? EGL_PBUFFER_BIT : 0,
                               EGL_RED_SIZE,        8,
                               EGL_GREEN_SIZE,      8,
                               EGL_BLUE_SIZE,       8,
                               EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, with a count of 0.
  if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) return nullptr;
  return config;
}

}  // namespace

GlOffscreen::~GlOffscreen() { Destroy(); }

bool GlOffscreen::Create(int width, int height) {
  // Lets Create be called again on a live object. The old context is gone even if the new size is
  // then refused.
  Destroy();
  if (width <= 0 || height <= 0) {
    description_ = "no offscreen context: the size must be positive";
    return false;
  }
  std::string tried;
  // 1. Mesa's surfaceless platform: no window system at all.
  EGLDisplay display = SurfacelessDisplay();
  EGLint major = 0, minor = 0;
  // eglBindAPI must come before CreateContext, because eglCreateContext makes a context for the
  // API bound at that time.
  if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) && eglBindAPI(EGL_OPENGL_ES_API)) {
    const char* ext = eglQueryString(display, EGL_EXTENSIONS);
    EGLConfig config = ChooseConfig(display, false);
    // With EGL_KHR_no_config_context a null config may stay null: eglCreateContext then takes it
    // as "no config".
    if (!config && !HasExtension(ext, "EGL_KHR_no_config_context")) config = ChooseConfig(display, true);
    // Making a context current without a surface needs this extension; lacking it, none is created
    // and the pbuffer path gets its turn.
    EGLContext context = HasExtension(ext, "EGL_KHR_surfaceless_context") ? CreateContext(display, config)
                                                                          : EGL_NO_CONTEXT;
    if (context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
      display_ = display;
      context_ = context;
      description_ = "EGL surfaceless";
    } else {
      if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
      tried += "surfaceless display without an ES 3 context; ";
    }
  } else {
    tried += "no surfaceless display; ";
  }
  // 2. The default display with a pbuffer to make current.
  if (!context_) {
    display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) && eglBindAPI(EGL_OPENGL_ES_API)) {
      EGLConfig config = ChooseConfig(display, true);
      // The size is arbitrary, since drawing goes to target_; the pbuffer is only there to make
      // the context current.
      const EGLint pbuffer[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
      EGLSurface surface = config ? eglCreatePbufferSurface(display, config, pbuffer) : EGL_NO_SURFACE;
      EGLContext context = config ? CreateContext(display, config) : EGL_NO_CONTEXT;
      if (surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT && eglMakeCurrent(display, surface, surface, context)) {
        display_ = display;
        context_ = context;
        surface_ = surface;
        description_ = "EGL pbuffer";
      } else {
        // Either of the two may exist without the other, so each is freed on its own.
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        tried += "default display without an ES 3 pbuffer context";
      }
    } else {
      tried += "no default display";
    }
  }
  if (!context_) {
    description_ = "no offscreen GL ES 3 context (" + tried + ")";
    return false;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ += std::string(", ") + (version ? version : "?") + ", " + (renderer ? renderer : "?");
  GLint glMajor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &glMajor);
  // A context older than ES 3 does not know GL_MAJOR_VERSION and leaves glMajor at 0, which fails
  // here too.
  if (glMajor < 3) {
    std::string why = "no offscreen GL ES 3 context (" + description_ + " is older)";
    Destroy();
    description_ = why;
    return false;
  }
  // Set before CreateTargets, which reads the size from these members.
  width_ = width;
  height_ = height;
  if (!CreateTargets()) {
    std::string why = "offscreen context without a usable framebuffer (" + description_ + ")";
    Destroy();
    description_ = why;
    return false;
  }
  return true;
}

bool GlOffscreen::CreateTargets() {
  return target_.Create(width_, height_, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
}

void GlOffscreen::ReleaseTargets() { target_.Release(); }

bool GlOffscreen::Resize(int width, int height) {
  if (!context_ || width <= 0 || height <= 0) return false;
  if (width == width_ && height == height_) return true;
  // GL calls act on the current context, so this one must be current before the targets are
  // rebuilt.
  if (!MakeCurrent()) return false;
  width_ = width;
  height_ = height;
  return CreateTargets();
}

bool GlOffscreen::MakeCurrent() {
  if (!context_) return false;
  // surface_ is null after the surfaceless path, and the context is then bound without one.
  auto surface = static_cast<EGLSurface>(surface_ ? surface_ : EGL_NO_SURFACE);
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface, static_cast<EGLContext>(context_));
}

void GlOffscreen::Destroy() {
  if (!context_) return;
  auto display = static_cast<EGLDisplay>(display_);
  // The GL objects go first, while their context is current. If it cannot be made current the
  // release is skipped, as the deletes could reach another context.
  if (MakeCurrent()) ReleaseTargets();
  // Unbound before destroying, because EGL puts off the destruction of a context that is still
  // current.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, static_cast<EGLContext>(context_));
  if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
  display_ = context_ = surface_ = nullptr;
  target_ = RenderTarget{};  // the context took its objects with it
  width_ = height_ = 0;
}

}  // namespace pel
