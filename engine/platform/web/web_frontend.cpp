// The web front-end: a WebGL 2 context on the page's canvas, frames driven by
// the browser's frame callback, and the page's input (web/page.js sends it
// through the pel_web_* exports below) turned into the app's callbacks.
//
//   Page       calls into the page script (window.pelmora, the mute button)
//   Exports    what the page script calls
//   Loop       RunWeb
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/core/log.h"
#include "engine/gfx/gl.h"
#include "engine/platform/frontend.h"

// --- Page ----------------------------------------------------------------------

// The page sizes the canvas and reports it through pel_web_resize before this returns.
EM_JS(void, pel_page_started, (), {
  if (Module.pelmoraStarted) Module.pelmoraStarted();
});

// window.pelmora is the page's readable state: frames shown, pointer events the
// game received, the last point in framebuffer pixels. firstFrameAt is when the
// first frame was drawn into the canvas, in milliseconds from the navigation;
// firstShownAt when the browser next offered a frame, the first one handed on.
EM_JS(void, pel_page_frame, (int frames), {
  if (!window.pelmora) return;
  window.pelmora.frames = frames;
  if (frames !== 1) return;
  window.pelmora.firstFrameAt = performance.now();
  requestAnimationFrame(function() {
    window.pelmora.firstShownAt = performance.now();
    if (Module.pelmoraShown) Module.pelmoraShown();
  });
});

EM_JS(void, pel_page_pointer, (int kind, float x, float y), {
  var p = window.pelmora;
  if (!p) return;
  var name = ["down", "move", "up", "cancel"][kind];
  p.pointers[name] = (p.pointers[name] || 0) + 1;
  p.lastPointer = {kind: name, x: x, y: y};
});

// A pixel the page asked to see ({x, y} from the bottom left), packed as
// y * 65536 + x; -1 when none was asked.
EM_JS(int, pel_page_probe, (), {
  var p = window.pelmora;
  if (!p || !p.probe) return -1;
  return (p.probe.y | 0) * 65536 + (p.probe.x | 0);
});

EM_JS(void, pel_page_probed, (int r, int g, int b, int a), {
  window.pelmora.pixel = [r, g, b, a];
  window.pelmora.probe = null;
});

// The game's clocks and the sound it queued, for the page's tests.
EM_JS(void, pel_page_clock, (double game, double real, double sound), {
  if (window.pelmora) window.pelmora.clock = {game: game, real: real, sound: sound};
});

// The game's visible buttons, a JSON array; the page moves its own off them.
EM_JS(void, pel_page_controls, (const char* json), {
  var controls = JSON.parse(UTF8ToString(json));
  if (window.pelmora) window.pelmora.controls = controls;
  if (Module.pelmoraControls) Module.pelmoraControls(controls);
});

// Script text the page queued (window.pelmora.script(text)): its length in
// UTF-8 bytes with the terminator, 0 when none waits; then copied out.
EM_JS(int, pel_page_script_size, (), {
  var p = window.pelmora;
  if (!p || !p.scripts || !p.scripts.length) return 0;
  return lengthBytesUTF8(p.scripts[0]) + 1;
});

EM_JS(void, pel_page_script_take, (char* out, int size), {
  stringToUTF8(window.pelmora.scripts.shift(), out, size);
});

EM_JS(void, pel_page_context_made, (), {
  if (window.pelmora) window.pelmora.contexts = (window.pelmora.contexts || 0) + 1;
});

EM_JS(void, pel_page_muted, (int muted), {
  if (Module.pelmoraMuted) Module.pelmoraMuted(!!muted);
});

// The browser's share sheet with the picture where it takes files; otherwise
// the sheet with text and link, or the clipboard, and the picture downloaded.
// The share runs a frame after the tap, well inside the tap's activation window.
EM_JS(void, pel_page_share, (const char* textPtr, const char* linkPtr, const char* pathPtr), {
  var text = UTF8ToString(textPtr), link = UTF8ToString(linkPtr), path = UTF8ToString(pathPtr);
  var file = null;
  if (path) {
    try {
      file = new File([FS.readFile(path)], "pelmora.png", {type: "image/png"});
    } catch (e) {
      console.warn("share: no picture at " + path);
    }
  }
  var download = function() {
    if (!file) return;
    var url = URL.createObjectURL(file);
    var a = document.createElement("a");
    a.href = url;
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
  };
  var data = {text: text};
  if (link) data.url = link;
  if (window.pelmora) window.pelmora.lastShare = {text: text, url: link, picture: !!file};
  if (navigator.share) {
    var withFile = file && navigator.canShare && navigator.canShare({files: [file]});
    if (withFile) data.files = [file];
    navigator.share(data).then(function() {
      if (!withFile) download();
    }, function(e) {
      if (e && e.name === "AbortError") return;  // the player closed the sheet
      download();
    });
    return;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(link && text.indexOf(link) < 0 ? text + "\n" + link : text).catch(function() {});
  }
  download();
});

namespace pel {

namespace {

struct Web {
  FrontendCallbacks callbacks;
  int width = 0, height = 0;  // framebuffer pixels
  bool pressed = false;
  double lastMs = 0;
  int frames = 0;
  int frameLimit = 0;
  bool contextLost = false;
  bool hidden = false;  // the page is in the background: the browser sends no frames
};

// Seconds between two frames beyond which a page still marked hidden is taken
// to have come back before the browser said so.
constexpr double kBackFromHidden = 0.25;

Web& State() {
  static Web web;
  return web;
}

void ProbePixel() {
  int packed = pel_page_probe();
  if (packed < 0) return;
  unsigned char px[4] = {0, 0, 0, 0};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadPixels(packed % 65536, packed / 65536, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  pel_page_probed(px[0], px[1], px[2], px[3]);
}

// Hands a script the page queued to the game, before the frame that starts it.
void TakeScript() {
  int size = pel_page_script_size();
  if (size <= 0) return;
  std::string text(static_cast<size_t>(size), '\0');
  pel_page_script_take(text.data(), size);
  text.resize(static_cast<size_t>(size) - 1);
  if (State().callbacks.onScript) State().callbacks.onScript(text);
}

void Tick() {
  Web& w = State();
  double now = emscripten_get_now();
  float dt = static_cast<float>((now - w.lastMs) / 1000.0);
  w.lastMs = now;
  // A hidden page gets no frames; the time it spent hidden is not played,
  // neither by the game clock nor by real-time delays and the sound.
  if (w.hidden && dt > kBackFromHidden) dt = 0;
  if (w.width <= 0 || w.height <= 0 || w.contextLost) return;
  TakeScript();
  if (w.callbacks.onFrame) w.callbacks.onFrame(dt);
  if (CapturePending()) ServeCapture(0, w.width, w.height);
  ProbePixel();
  pel_page_frame(++w.frames);
  if (w.frameLimit > 0 && w.frames >= w.frameLimit) emscripten_cancel_main_loop();
}

void StartContext() {
  Web& w = State();
  if (w.callbacks.onStart) w.callbacks.onStart();
  pel_page_context_made();
}

// A phone takes the GL context away from a page in the background. Claiming
// the loss lets the browser give it back; everything made in it is then gone,
// so the app builds its GPU resources again.
EM_BOOL OnContextLost(int, const void*, void*) {
  Web& w = State();
  w.contextLost = true;
  // Freed now, while the calls go to the lost context and do nothing: freed
  // after the restore they would reach the new context, which never made them.
  if (w.callbacks.onStop) w.callbacks.onStop();
  Log("web: the GL context was lost");
  return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  Web& w = State();
  w.contextLost = false;
  StartContext();
  Log("web: the GL context is back");
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  Web& w = State();
  w.hidden = e->hidden;
  // Back in front: the frames start again from now.
  if (!e->hidden) w.lastMs = emscripten_get_now();
  return EM_FALSE;
}

bool CreateContext() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = false;  // the page behind never shows through
  attrs.depth = true;
  attrs.stencil = false;
  // The renderer antialiases the world in a framebuffer of its own; a
  // multisampled canvas would only double the memory and the resolve.
  attrs.antialias = false;
  attrs.preserveDrawingBuffer = false;
  // The renderer asks for nothing beyond WebGL 2 itself; turning on every
  // extension the browser offers costs a page's start tens of milliseconds.
  attrs.enableExtensionsByDefault = false;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
  if (context <= 0) return false;
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, false, OnContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, false, OnContextRestored);
  return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

void RunWeb(const FrontendConfig& config, const FrontendCallbacks& callbacks) {
  Web& w = State();
  w.callbacks = callbacks;
  w.frameLimit = config.quitAfterFrames;
  if (!CreateContext()) {
    LogError("web: this browser gives no WebGL 2 context");
    EM_ASM({
      if (Module.pelmoraFailed) Module.pelmoraFailed("webgl2");
    });
    return;
  }
  SetShareHandler([](const ShareRequest& r) {
    pel_page_share(r.text.c_str(), r.link.c_str(), r.imagePath.c_str());
  });
  emscripten_set_visibilitychange_callback(nullptr, false, OnVisibility);
  StartContext();
  pel_page_started();
  w.lastMs = emscripten_get_now();
  // 0: the browser's frame rate; true: never return, so the caller's frame and
  // everything on it stays alive for the page's lifetime.
  emscripten_set_main_loop(Tick, 0, true);
}

int RunFrontend(const FrontendConfig& config, const FrontendCallbacks& callbacks) {
  RunWeb(config, callbacks);
  return 1;  // reached only when no context could be made
}

void ShowMuted(bool muted) { pel_page_muted(muted ? 1 : 0); }

void CloseFrontend() {}

void PublishControls(const std::string& json) { pel_page_controls(json.c_str()); }

void PublishClock(const ClockStatus& s) {
  pel_page_clock(s.gameSeconds, s.realSeconds, static_cast<double>(s.soundBuffers));
}

}  // namespace pel

// --- Exports -------------------------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE void pel_web_resize(int width, int height) {
  pel::Web& w = pel::State();
  if (width <= 0 || height <= 0 || (width == w.width && height == w.height)) return;
  w.width = width;
  w.height = height;
  if (w.callbacks.onResize) w.callbacks.onResize(width, height);
}

// kind: 0 press, 1 move, 2 release, 3 cancel. (x, y) in CSS pixels from the
// canvas's top left, the canvas being cssWidth x cssHeight CSS pixels.
EMSCRIPTEN_KEEPALIVE void pel_web_pointer(int kind, double x, double y, double cssWidth, double cssHeight) {
  pel::Web& w = pel::State();
  const pel::FrontendCallbacks& c = w.callbacks;
  pel::FramebufferPoint p = pel::ToFramebufferPixels(x, y, cssWidth, cssHeight, w.width, w.height);
  if (kind == 0 && !w.pressed) {
    w.pressed = true;
    if (c.onPointerDown) c.onPointerDown(p.x, p.y);
  } else if (kind == 1 && w.pressed) {
    if (c.onPointerMove) c.onPointerMove(p.x, p.y);
  } else if (kind == 2 && w.pressed) {
    w.pressed = false;
    if (c.onPointerUp) c.onPointerUp(p.x, p.y);
  } else if (kind == 3 && w.pressed) {
    w.pressed = false;
    p = {-1, -1};
    if (c.onPointerCancel) {
      c.onPointerCancel();
    } else if (c.onPointerUp) {
      c.onPointerUp(-1, -1);
    }
  } else {
    return;
  }
  pel_page_pointer(kind, p.x, p.y);
}

EMSCRIPTEN_KEEPALIVE void pel_web_wheel(double notches) {
  const pel::FrontendCallbacks& c = pel::State().callbacks;
  if (c.onWheel && notches != 0) c.onWheel(static_cast<float>(notches));
}

// key: 0 the mute toggle.
EMSCRIPTEN_KEEPALIVE void pel_web_key(int key) {
  const pel::FrontendCallbacks& c = pel::State().callbacks;
  if (key == 0 && c.onKey) c.onKey(pel::FrontendKey::ToggleMute);
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
