// The desktop front-end: a resizable GLFW window with an OpenGL ES 3.0
// context, frames paced by vsync, mouse, wheel and keys turned into the app's
// callbacks.
//
//   Window     creating the window and its context
//   Input      GLFW callbacks -> FrontendCallbacks
//   Loop       RunDesktop
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/audio/clip_bank.h"
#include "engine/core/log.h"
#include "engine/gfx/gl.h"
#include "engine/platform/desktop/desktop_share.h"
#include "engine/platform/desktop/frame_limit.h"
#include "engine/platform/frontend.h"

namespace pel {

namespace {

struct Desktop {
  GLFWwindow* window = nullptr;
  const FrontendCallbacks* callbacks = nullptr;
  std::string title;
  bool pressed = false;
  int framebufferWidth = 0, framebufferHeight = 0;
};

Desktop* current = nullptr;  // the running window, for ShowMuted

// --- Window ---------------------------------------------------------------------

void ReportGlfwError(int code, const char* description) {
  LogError("glfw: " + std::string(description ? description : "") + " (" + std::to_string(code) + ")");
}

// An ES 3.0 context through the platform's usual API first, then through EGL
// (some X servers offer ES contexts only there). The window's framebuffer need
// not be multisampled: the renderer antialiases the world in a framebuffer of
// its own, and draws the same picture into a multisampled one where a driver
// forces that on the window.
GLFWwindow* OpenWindow(const FrontendConfig& config) {
  for (int contextApi : {GLFW_NATIVE_CONTEXT_API, GLFW_EGL_CONTEXT_API}) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, contextApi);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // The asked size is in logical units: a HiDPI screen gets a bigger window.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* w = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
    if (w) return w;
  }
  return nullptr;
}

// --- Input ----------------------------------------------------------------------

Desktop& Of(GLFWwindow* w) { return *static_cast<Desktop*>(glfwGetWindowUserPointer(w)); }

FramebufferPoint CursorPixels(GLFWwindow* w) {
  double x = 0, y = 0;
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetCursorPos(w, &x, &y);
  glfwGetWindowSize(w, &ww, &wh);
  glfwGetFramebufferSize(w, &fw, &fh);
  return ToFramebufferPixels(x, y, ww, wh, fw, fh);
}

void CancelPress(Desktop& d) {
  if (!d.pressed) return;
  d.pressed = false;
  if (d.callbacks->onPointerCancel) {
    d.callbacks->onPointerCancel();
  } else if (d.callbacks->onPointerUp) {
    d.callbacks->onPointerUp(-1, -1);
  }
}

void OnMouseButton(GLFWwindow* w, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  Desktop& d = Of(w);
  FramebufferPoint p = CursorPixels(w);
  if (action == GLFW_PRESS && !d.pressed) {
    d.pressed = true;
    if (d.callbacks->onPointerDown) d.callbacks->onPointerDown(p.x, p.y);
  } else if (action == GLFW_RELEASE && d.pressed) {
    d.pressed = false;
    if (d.callbacks->onPointerUp) d.callbacks->onPointerUp(p.x, p.y);
  }
}

void OnCursor(GLFWwindow* w, double, double) {
  Desktop& d = Of(w);
  if (!d.pressed || !d.callbacks->onPointerMove) return;
  FramebufferPoint p = CursorPixels(w);
  d.callbacks->onPointerMove(p.x, p.y);
}

void OnScroll(GLFWwindow* w, double, double dy) {
  Desktop& d = Of(w);
  if (d.callbacks->onWheel && dy != 0) d.callbacks->onWheel(static_cast<float>(dy));
}

// The M key by its label, so that it is found on any keyboard layout.
bool IsMuteKey(int key, int scancode) {
  const char* name = glfwGetKeyName(key, scancode);
  if (name) return std::strcmp(name, "m") == 0 || std::strcmp(name, "M") == 0;
  return key == GLFW_KEY_M;
}

void OnKey(GLFWwindow* w, int key, int scancode, int action, int) {
  if (action != GLFW_PRESS) return;
  Desktop& d = Of(w);
  if (key == GLFW_KEY_ESCAPE) {
    glfwSetWindowShouldClose(w, GLFW_TRUE);
  } else if (IsMuteKey(key, scancode) && d.callbacks->onKey) {
    d.callbacks->onKey(FrontendKey::ToggleMute);
  }
}

// A release that happens in another window never reaches this one.
void OnFocus(GLFWwindow* w, int focused) {
  if (!focused) CancelPress(Of(w));
}

void InstallInput(GLFWwindow* w) {
  glfwSetMouseButtonCallback(w, OnMouseButton);
  glfwSetCursorPosCallback(w, OnCursor);
  glfwSetScrollCallback(w, OnScroll);
  glfwSetKeyCallback(w, OnKey);
  glfwSetWindowFocusCallback(w, OnFocus);
}

// --- Loop -----------------------------------------------------------------------

// Tells the app when the framebuffer changed size; false while it has none
// (the window is minimised).
bool FollowSize(Desktop& d) {
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(d.window, &fw, &fh);
  if (fw <= 0 || fh <= 0) return false;
  if (fw != d.framebufferWidth || fh != d.framebufferHeight) {
    d.framebufferWidth = fw;
    d.framebufferHeight = fh;
    if (d.callbacks->onResize) d.callbacks->onResize(fw, fh);
  }
  return true;
}

// Seconds between the display's refreshes; 1/60 when it does not say.
double RefreshInterval() {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  return 1.0 / (mode && mode->refreshRate > 0 ? mode->refreshRate : 60);
}

// Vsync paces the frames; where the driver or a virtual display ignores the
// swap interval, frames that come back much faster than the display refreshes
// are held to its rate instead of spinning a core.
class Pacer {
 public:
  explicit Pacer(double interval) : interval_(interval) {}
  void AfterSwap(double frameStart) {
    double spent = glfwGetTime() - frameStart;
    fast_ = spent < interval_ * 0.25 ? fast_ + 1 : 0;
    if (fast_ >= kFastFrames) {
      std::this_thread::sleep_for(std::chrono::duration<double>(interval_ - spent));
    }
  }

 private:
  static constexpr int kFastFrames = 30;  // in a row before pacing takes over
  double interval_;
  int fast_ = 0;
};

long RunFrames(Desktop& d, int frameLimit) {
  long frames = 0;
  Pacer pacer(RefreshInterval());
  double last = glfwGetTime();
  while (!glfwWindowShouldClose(d.window)) {
    glfwPollEvents();
    if (!FollowSize(d)) {
      // Minimised: nothing to draw, and the hidden time is not played.
      glfwWaitEventsTimeout(0.1);
      last = glfwGetTime();
      continue;
    }
    double now = glfwGetTime();
    float dt = static_cast<float>(now - last);
    last = now;
    if (d.callbacks->onFrame) d.callbacks->onFrame(dt);
    if (CapturePending()) ServeCapture(0, d.framebufferWidth, d.framebufferHeight);
    glfwSwapBuffers(d.window);  // waits for the display's refresh: the frame pacing
    pacer.AfterSwap(now);
    ReapViewers();
    ++frames;
    if (frameLimit > 0 && frames >= frameLimit) break;
  }
  return frames;
}

}  // namespace

int RunDesktop(const FrontendConfig& config, const FrontendCallbacks& callbacks) {
  // The clips the first frames do not play are made meanwhile, off the main thread.
  ClipBank::PrepareSharedInBackground();
  glfwSetErrorCallback(ReportGlfwError);
  if (!glfwInit()) {
    LogError("desktop: no display to open a window on (try --headless)");
    return 1;
  }
  Desktop d;
  d.callbacks = &callbacks;
  d.title = config.title;
  d.window = OpenWindow(config);
  if (!d.window) {
    LogError("desktop: no OpenGL ES 3.0 context to be had");
    glfwTerminate();
    return 1;
  }
  glfwSetWindowUserPointer(d.window, &d);
  glfwMakeContextCurrent(d.window);
  glfwSwapInterval(1);
  auto glText = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  Log("desktop: " + glText(GL_VERSION) + " on " + glText(GL_RENDERER));
  InstallInput(d.window);
  InstallDesktopShare(d.window);
  current = &d;

  if (callbacks.onStart) callbacks.onStart();
  FollowSize(d);
  long frames = RunFrames(d, FrameLimit(std::getenv("PELMORA_QUIT_AFTER_FRAMES"), config.quitAfterFrames));
  DropCapture();
  if (callbacks.onStop) callbacks.onStop();
  Log("desktop: window closed after " + std::to_string(frames) + " frames at " +
      std::to_string(d.framebufferWidth) + "x" + std::to_string(d.framebufferHeight) + " pixels");

  current = nullptr;
  RemoveDesktopShare();
  glfwDestroyWindow(d.window);
  glfwTerminate();
  return 0;
}

int RunFrontend(const FrontendConfig& config, const FrontendCallbacks& callbacks) {
  return RunDesktop(config, callbacks);
}

void ShowMuted(bool muted) {
  if (!current) return;
  std::string title = muted ? current->title + " — ミュート中" : current->title;
  glfwSetWindowTitle(current->window, title.c_str());
}

void CloseFrontend() {
  if (current) glfwSetWindowShouldClose(current->window, GLFW_TRUE);
}

void PublishClock(const ClockStatus&) {}
void PublishControls(const std::string&) {}

}  // namespace pel
