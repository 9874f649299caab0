// The browser's clipboard: navigator.clipboard where the page may use it (a
// secure context, the player's permission), else a dialog: for a copy the
// text stands selected in it for the player to copy by hand, for a paste the
// player pastes into it. A copy also tries the older copy command first.
//
// The game's taps run a frame after the finger lifts, well inside the
// browser's activation window for a tap. A read answers through
// pel_web_clipboard_answer once the browser has decided.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>

#include "engine/platform/clipboard.h"

namespace {
constexpr int kMaxRead = 64 * 1024;  // bytes of pasted text kept; a code is far shorter
constexpr const char* kCopyByHand = "このコードをコピーしてください";
constexpr const char* kPasteByHand = "引き継ぎコードを貼り付けてください";
}  // namespace

EM_JS(void, pel_clipboard_write, (const char* textPtr, const char* askPtr), {
  var text = UTF8ToString(textPtr);
  var ask = UTF8ToString(askPtr);
  if (window.pelmora) window.pelmora.lastCopy = text;
  function byHand() {
    try {
      window.prompt(ask, text);
    } catch (e) {
    }
  }
  function byCommand() {
    var ok = false;
    try {
      var area = document.createElement("textarea");
      area.value = text;
      area.setAttribute("readonly", "");
      area.style.position = "fixed";
      area.style.opacity = "0";
      document.body.appendChild(area);
      area.select();
      ok = document.execCommand("copy");
      document.body.removeChild(area);
    } catch (e) {
      ok = false;
    }
    if (!ok) byHand();
  }
  if (window.isSecureContext && navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).then(function() {}, byCommand);
  } else {
    byCommand();
  }
});

EM_JS(void, pel_clipboard_read, (const char* askPtr), {
  var ask = UTF8ToString(askPtr);
  function answer(text) {
    var t = typeof text === "string" && text.length > 0 ? text : null;
    Module.pelmoraClipboardText = t;
    Module["_pel_web_clipboard_answer"](t === null ? -1 : lengthBytesUTF8(t));
  }
  function byHand() {
    var t = null;
    try {
      t = window.prompt(ask, "");
    } catch (e) {
    }
    answer(t);
  }
  if (window.isSecureContext && navigator.clipboard && navigator.clipboard.readText) {
    navigator.clipboard.readText().then(function(t) {
      if (t) {
        answer(t);
      } else {
        byHand();
      }
    }, byHand);
  } else {
    byHand();
  }
});

// Copies the answer's text (NUL-terminated, cut at a character) into a buffer of `size` bytes.
EM_JS(void, pel_clipboard_take, (char* buffer, int size), {
  stringToUTF8(Module.pelmoraClipboardText || "", buffer, size);
  Module.pelmoraClipboardText = null;
});

namespace pel {

void InstallWindowClipboard() {
  ClipboardBackend b;
  b.write = [](const std::string& text) { pel_clipboard_write(text.c_str(), kCopyByHand); };
  b.read = [] { pel_clipboard_read(kPasteByHand); };
  SetClipboardBackend(std::move(b));
}

void RemoveWindowClipboard() { SetClipboardBackend({}); }

}  // namespace pel

extern "C" {

// length: bytes of the text the page holds, -1 for none.
EMSCRIPTEN_KEEPALIVE void pel_web_clipboard_answer(int length) {
  if (length < 0) {
    pel::AnswerClipboardRead(std::nullopt);
    return;
  }
  const int size = std::min(length, kMaxRead) + 1;
  std::string text(static_cast<size_t>(size), '\0');
  pel_clipboard_take(text.data(), size);
  text.resize(text.find('\0'));
  pel::AnswerClipboardRead(std::move(text));
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
