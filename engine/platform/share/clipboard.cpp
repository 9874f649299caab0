// The clipboard's entry points, common to every front-end: copies are
// recorded, reads are answered once, and without a window clipboard both go
// to a text in memory.
#include "engine/platform/clipboard.h"

namespace pel {

namespace {

struct ClipboardState {
  ClipboardBackend backend;
  std::optional<std::string> lastCopied;
  std::optional<std::string> headless;
  bool pending = false;
  std::optional<ClipboardAnswer> answer;
};

ClipboardState& Clipboard() {
  static ClipboardState state;
  return state;
}

}  // namespace

void CopyToClipboard(const std::string& text) {
  ClipboardState& s = Clipboard();
  s.lastCopied = text;
  if (s.backend.write) {
    s.backend.write(text);
  } else {
    s.headless = text;
  }
}

std::optional<std::string> LastCopiedText() { return Clipboard().lastCopied; }

void RequestClipboardText() {
  ClipboardState& s = Clipboard();
  if (s.pending) return;
  s.answer.reset();
  s.pending = true;
  if (s.backend.read) {
    s.backend.read();
  } else {
    AnswerClipboardRead(s.headless);
  }
}

bool ClipboardReadPending() { return Clipboard().pending; }

std::optional<ClipboardAnswer> TakeClipboardText() {
  std::optional<ClipboardAnswer> out;
  out.swap(Clipboard().answer);
  return out;
}

void AnswerClipboardRead(std::optional<std::string> text) {
  ClipboardState& s = Clipboard();
  if (!s.pending) return;  // a stray answer from a backend that was replaced
  s.pending = false;
  const bool ok = text && !text->empty();
  s.answer = ClipboardAnswer{ok, ok ? std::move(*text) : std::string()};
}

void SetHeadlessClipboard(std::optional<std::string> text) { Clipboard().headless = std::move(text); }

std::optional<std::string> HeadlessClipboard() { return Clipboard().headless; }

void SetClipboardBackend(ClipboardBackend backend) {
  ClipboardState& s = Clipboard();
  s.backend = std::move(backend);
  // A read the old backend will never answer would wait for ever.
  if (s.pending) {
    s.pending = false;
    s.answer = ClipboardAnswer{};
  }
}

}  // namespace pel
