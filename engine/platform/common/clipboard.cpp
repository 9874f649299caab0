// The clipboard's entry points, common to every front-end: copies are
// recorded, reads are answered once, and without a window clipboard both go
// to a text in memory.
#include "engine/platform/clipboard.h"

namespace pel {

namespace {

struct State {
  ClipboardBackend backend;
  std::optional<std::string> lastCopied;
  std::optional<std::string> headless;
  bool pending = false;
  std::optional<ClipboardAnswer> answer;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void CopyToClipboard(const std::string& text) {
  State& s = S();
  s.lastCopied = text;
  if (s.backend.write) {
    s.backend.write(text);
  } else {
    s.headless = text;
  }
}

std::optional<std::string> LastCopiedText() { return S().lastCopied; }

void RequestClipboardText() {
  State& s = S();
  if (s.pending) return;
  s.answer.reset();
  s.pending = true;
  if (s.backend.read) {
    s.backend.read();
  } else {
    AnswerClipboardRead(s.headless);
  }
}

bool ClipboardReadPending() { return S().pending; }

std::optional<ClipboardAnswer> TakeClipboardText() {
  std::optional<ClipboardAnswer> out;
  out.swap(S().answer);
  return out;
}

void AnswerClipboardRead(std::optional<std::string> text) {
  State& s = S();
  if (!s.pending) return;  // a stray answer from a backend that was replaced
  s.pending = false;
  const bool ok = text && !text->empty();
  s.answer = ClipboardAnswer{ok, ok ? std::move(*text) : std::string()};
}

void SetHeadlessClipboard(std::optional<std::string> text) { S().headless = std::move(text); }

std::optional<std::string> HeadlessClipboard() { return S().headless; }

void SetClipboardBackend(ClipboardBackend backend) {
  State& s = S();
  s.backend = std::move(backend);
  // A read the old backend will never answer would wait for ever.
  if (s.pending) {
    s.pending = false;
    s.answer = ClipboardAnswer{};
  }
}

#ifndef PELMORA_GRAPHICS
// No window in this build: the clipboard stays the one in memory.
void InstallWindowClipboard() {}
void RemoveWindowClipboard() {}
#endif

}  // namespace pel
