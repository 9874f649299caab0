// The page around the game: sizes the canvas to the page (device pixels),
// forwards touch, mouse and wheel to the game, runs the mute button, shows
// the loading note and registers the service worker for offline starts.
// window.pelmora is the page's readable state (frames shown, pointer events
// the game received), kept up to date by the game itself.
"use strict";

// Above this many device pixels per CSS pixel the phone's fill rate is better
// spent elsewhere: the picture is drawn at 2x and scaled up.
var PELMORA_MAX_PIXEL_RATIO = 2;

window.pelmora = {
  frames: 0,
  pointers: {down: 0, move: 0, up: 0, cancel: 0},
  lastPointer: null,
  size: null,
  started: false,
  failed: null,
  serviceWorker: "none",
  probe: null,
  pixel: null,
  clock: null,     // {game, real, sound}: the game clock, the real-time clock, sound buffers queued
  // Milliseconds from the navigation: the runtime ready to run the game, the
  // game's context made, its first frame drawn into the canvas, the browser's
  // next frame after it (the first one handed on to the screen).
  runtimeAt: null,
  startedAt: null,
  firstFrameAt: null,
  firstShownAt: null,
  scripts: [],     // script texts waiting for the game's next frame
  // Runs script lines as the headless runner does (tap, wait, dump, shot, ask);
  // dumps go to the console, shots into the page's file system.
  script: function (text) { window.pelmora.scripts.push(String(text)); },
};

// The game's command line from the address: ?seed=N and ?dev, as the desktop
// game's --seed N and --dev.
function pelmoraArguments() {
  var args = [];
  var query = new URLSearchParams(location.search);
  var seed = query.get("seed");
  if (seed !== null && /^\d+$/.test(seed)) args.push("--seed", seed);
  if (query.has("dev")) args.push("--dev");
  return args;
}

var Module = (function () {
  var canvas = document.getElementById("canvas");
  var note = document.getElementById("note");
  var mute = document.getElementById("mute");
  var licence = document.getElementById("licence");
  var ready = false;

  // The loading note and the font's licence line show only when the start
  // takes a while: laid out at once, their Japanese text costs the page's
  // first layout a font fallback search, which holds back the scripts that
  // start the game by tens of milliseconds.
  var NOTE_AFTER_MS = 500;
  var noteTimer = setTimeout(function () {
    noteTimer = null;
    if (ready || window.pelmora.failed !== null) return;
    note.hidden = false;
    licence.hidden = false;
  }, NOTE_AFTER_MS);
  function dropNoteTimer() {
    if (noteTimer !== null) clearTimeout(noteTimer);
    noteTimer = null;
  }

  function fail(what) {
    window.pelmora.failed = String(what);
    dropNoteTimer();
    settle();
    note.textContent = what === "webgl2"
      ? "このブラウザーでは WebGL 2 が使えないため、起動できませんでした。"
      : "起動できませんでした。ページを再読み込みしてください。";
    note.hidden = false;
  }

  // --- the canvas follows the page ---------------------------------------------
  var cssSize = {width: 1, height: 1};
  function pixelRatio() { return Math.min(window.devicePixelRatio || 1, PELMORA_MAX_PIXEL_RATIO); }
  function resize(entry) {
    var rect = canvas.getBoundingClientRect();
    cssSize = {width: rect.width, height: rect.height};
    var ratio = pixelRatio();
    var w, h;
    var box = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (box && ratio === window.devicePixelRatio) {
      w = box.inlineSize;
      h = box.blockSize;
    } else {
      w = Math.round(rect.width * ratio);
      h = Math.round(rect.height * ratio);
    }
    w = Math.max(1, w);
    h = Math.max(1, h);
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    window.pelmora.size = {width: w, height: h, cssWidth: rect.width, cssHeight: rect.height};
    if (ready) Module._pel_web_resize(w, h);
    if (ready) placeMute(null);
  }
  if (window.ResizeObserver) {
    var observer = new ResizeObserver(function (entries) { resize(entries[0]); });
    try {
      observer.observe(canvas, {box: "device-pixel-content-box"});
    } catch (e) {
      observer.observe(canvas);
    }
  }
  window.addEventListener("resize", function () { resize(null); });
  window.addEventListener("orientationchange", function () { resize(null); });

  // --- touch and mouse, one pointer at a time ------------------------------------
  var active = null;  // the pointer whose press is followed
  function send(kind, e) {
    if (!ready) return;
    var rect = canvas.getBoundingClientRect();
    Module._pel_web_pointer(kind, e.clientX - rect.left, e.clientY - rect.top, rect.width, rect.height);
  }
  canvas.addEventListener("pointerdown", function (e) {
    e.preventDefault();
    if (active !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
    active = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* the release still comes to the canvas */ }
    send(0, e);
  });
  canvas.addEventListener("pointermove", function (e) {
    if (e.pointerId === active) send(1, e);
  });
  canvas.addEventListener("pointerup", function (e) {
    if (e.pointerId !== active) return;
    active = null;
    send(2, e);
  });
  function cancel(e) {
    if (e.pointerId !== active) return;
    active = null;
    send(3, e);
  }
  canvas.addEventListener("pointercancel", cancel);
  canvas.addEventListener("lostpointercapture", cancel);
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  canvas.addEventListener("wheel", function (e) {
    e.preventDefault();
    if (!ready) return;
    // Notches, positive away from the user: a line is a third of a notch, a
    // notch about a hundred pixels.
    var perNotch = e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 1 : 100;
    Module._pel_web_wheel(-e.deltaY / perNotch);
  }, {passive: false});

  // --- the mute button and its key ---------------------------------------------
  // It sits at the top right, below whatever button of the game is there, so
  // that it never covers one. controls: the game's visible buttons, with rects
  // in framebuffer pixels from the bottom left.
  var lastControls = [];
  var GAP = 8;  // CSS pixels between the mute button and a game button
  function placeMute(controls) {
    lastControls = controls || lastControls;
    if (mute.hidden) return;
    var rect = canvas.getBoundingClientRect();
    var sx = canvas.width / rect.width, sy = canvas.height / rect.height;
    var boxes = lastControls.map(function (c) {
      var r = c.rect;
      return {left: rect.left + r[0] / sx, right: rect.left + (r[0] + r[2]) / sx,
              top: rect.top + (canvas.height - r[1] - r[3]) / sy, bottom: rect.top + (canvas.height - r[1]) / sy};
    });
    var offset = 0;
    for (var tries = 0; tries <= boxes.length; ++tries) {
      mute.style.top = "calc(env(safe-area-inset-top, 0px) + " + (GAP + offset) + "px)";
      var m = mute.getBoundingClientRect();
      var below = 0;
      boxes.forEach(function (b) {
        var hit = b.left < m.right + GAP && b.right > m.left - GAP && b.top < m.bottom + GAP && b.bottom > m.top - GAP;
        if (hit) below = Math.max(below, b.bottom + GAP - m.top);
      });
      if (below <= 0) return;
      offset += below;
    }
  }
  mute.addEventListener("click", function () { if (ready) Module._pel_web_key(0); });
  window.addEventListener("keydown", function (e) {
    if (ready && !e.repeat && (e.key === "m" || e.key === "M")) Module._pel_web_key(0);
  });

  // --- offline start -----------------------------------------------------------
  // Registered once the page has loaded and the game's first frame is on the
  // screen (or the game could not start): the worker's install downloads and
  // compiles the whole bundle again, which a phone's few cores would otherwise
  // do while the game builds its first frame.
  var loaded = false, settled = false, registering = false;
  function registerWorker() {
    if (!loaded || !settled || registering) return;
    registering = true;
    navigator.serviceWorker.register("sw.js").then(function () {
      window.pelmora.serviceWorker = "registered";
    }, function (e) {
      window.pelmora.serviceWorker = "failed: " + e;
    });
  }
  function settle() {
    settled = true;
    if ("serviceWorker" in navigator && location.protocol !== "file:") registerWorker();
  }
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", function () {
      loaded = true;
      registerWorker();
    });
  }

  return {
    canvas: canvas,
    arguments: pelmoraArguments(),
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m && !ready) note.textContent = "読み込み中… " + Math.floor(100 * m[1] / m[2]) + "%";
    },
    onAbort: function (what) { fail(what); },
    onRuntimeInitialized: function () { window.pelmora.runtimeAt = performance.now(); },
    // Called by the game once its context is made, before its first frame.
    pelmoraStarted: function () {
      ready = true;
      dropNoteTimer();
      window.pelmora.started = true;
      window.pelmora.startedAt = performance.now();
      note.hidden = true;
      licence.hidden = true;
      mute.hidden = false;
      resize(null);
    },
    pelmoraFailed: fail,
    // Called by the game when its first frame has been handed on to the screen.
    pelmoraShown: function () { settle(); },
    pelmoraControls: placeMute,
    pelmoraMuted: function (muted) {
      mute.setAttribute("aria-pressed", muted ? "true" : "false");
      var label = muted ? "音を出す" : "音を消す";
      mute.setAttribute("aria-label", label);
      mute.title = label + " (M)";
    },
  };
})();
