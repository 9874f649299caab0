// Front-ends: the window on the desktop, the page on the web. The app fills in
// FrontendCallbacks and hands them over; the backend chosen by the build owns
// the loop and calls back once per displayed frame.
//
//   RunFrontend(config, callbacks)   the build's front-end (one of the two below)
//   RunDesktop(config, callbacks)    GLFW window; returns the exit code when it closes
//   RunWeb(config, callbacks)        the browser's frame callback; never returns
//   ToFramebufferPixels(...)         window point (top left) -> pixels from the bottom left
//   ShowMuted(muted)                 the mute button's (web) or title's (desktop) state
//   CloseFrontend()                  the desktop window closes after this frame (a script ended)
//   PublishClock(status)             the page's readable clock and sound counters (web only)
//   PublishControls(json)            where the game's buttons are, so the page's own keep clear (web only)
//   ServeCapture(fbo, w, h)          the drawing side: writes the pending capture
//                                    (the requests are in share_capture.h)
//
// Every point handed to the app is in framebuffer pixels from the bottom left,
// the space the renderer's overlay and the interface's hit tests use.
#pragma once
#include <functional>
#include <string>

#include "engine/platform/share_capture.h"

namespace pel {

// Keys, or page buttons, the app reacts to; Escape (quit) is the front-end's own.
enum class FrontendKey {
  ToggleMute,  // M on the desktop, the mute button on the web
};

struct FrontendConfig {
  std::string title = "Pelmora";
  int width = 1280, height = 720;  // desktop window, in screen coordinates; the web follows the page
  // Closes after this many frames when above 0 (smoke tests). The environment
  // variable PELMORA_QUIT_AFTER_FRAMES, when set to a whole number, overrides it.
  int quitAfterFrames = 0;
};

// On the web, pointer-down, pointer-up and key calls run inside the browser's
// input handler: the place where audio may be resumed (a touch unlocks audio
// on its release, a mouse on its press).
struct FrontendCallbacks {
  std::function<void()> onStart;                     // the GL context is current: build GPU resources
  std::function<void(float realSeconds)> onFrame;    // advance and draw into framebuffer 0
  // Before the context goes. The web runs onStop when the browser takes the
  // context away (a phone's page in the background; the GL calls then do
  // nothing, so freeing is safe) and onStart again when it gives it back.
  std::function<void()> onStop;
  std::function<void(float x, float y)> onPointerDown;
  std::function<void(float x, float y)> onPointerMove;  // only while pressed: drags
  std::function<void(float x, float y)> onPointerUp;
  // The press ended without a release (focus lost, touch cancelled). Unset: the
  // front-end sends onPointerUp at (-1, -1), outside every button, so no tap results.
  std::function<void()> onPointerCancel;
  std::function<void(float dy)> onWheel;             // notches; positive turns away from the user
  std::function<void(int widthPx, int heightPx)> onResize;  // framebuffer pixels; also before the first frame
  std::function<void(FrontendKey)> onKey;
  // Script lines the page hands to the game (web: window.pelmora.script(text)).
  std::function<void(const std::string& text)> onScript;
};

int RunDesktop(const FrontendConfig& config, const FrontendCallbacks& callbacks);
// The page's frame callback takes over; the caller's locals stay alive because
// the call never returns to it.
void RunWeb(const FrontendConfig& config, const FrontendCallbacks& callbacks);
// The window of this build: RunDesktop natively, RunWeb on the web. In a build
// without graphics it logs why and returns 1.
int RunFrontend(const FrontendConfig& config, const FrontendCallbacks& callbacks);

struct FramebufferPoint {
  float x = 0, y = 0;
};
// A point measured from the window's top left in window units (GLFW screen
// coordinates, CSS pixels), in framebuffer pixels from the bottom left.
inline FramebufferPoint ToFramebufferPixels(double x, double y, double windowWidth, double windowHeight,
                                            int framebufferWidth, int framebufferHeight) {
  double sx = windowWidth > 0 ? framebufferWidth / windowWidth : 1.0;
  double sy = windowHeight > 0 ? framebufferHeight / windowHeight : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(framebufferHeight - y * sy)};
}

// Reflects the mute state where the player sees it (button, title).
void ShowMuted(bool muted);

// Desktop: the window closes once the current frame is shown and RunDesktop
// returns. The web page and the headless runner have nothing to close.
void CloseFrontend();

// What the page's tests read of a running game (window.pelmora.clock); the
// other front-ends ignore it.
struct ClockStatus {
  double gameSeconds = 0;  // the game clock
  double realSeconds = 0;  // the real-time clock that real-time tweens and delays follow
  long soundBuffers = 0;   // sound buffers handed to the output device so far
};
void PublishClock(const ClockStatus& status);

// The game's visible buttons as a JSON array of {"name", "rect": [x, y, w, h]}
// in framebuffer pixels from the bottom left: the page keeps its own buttons
// off them. The other front-ends ignore it.
void PublishControls(const std::string& json);

// Called after the frame is drawn, before it is shown: writes the pending
// capture from that framebuffer. False when none was pending or the write failed.
bool ServeCapture(unsigned framebuffer, int width, int height);

}  // namespace pel
