// The platform's clipboard, for text the player carries between devices.
//
//   CopyToClipboard(text)       puts text on the clipboard; every copy is recorded
//   LastCopiedText()            the last copy, for tests and the headless runner
//   RequestClipboardText()      starts reading the clipboard; the answer comes later
//   TakeClipboardText()         the answer once it has arrived, handed over once
//   SetHeadlessClipboard(text)  what the clipboard holds where no platform one is installed
//   InstallWindowClipboard()    the running window's clipboard (desktop: GLFW, web: the browser)
//   RemoveWindowClipboard()     back to the headless clipboard
//
// Reading is asynchronous because the browser asks the player first: the
// desktop and headless clipboards answer at once, the web's a few frames (or
// a dialog) later. Whoever asked polls TakeClipboardText() once a frame.
//
// Without an installed window clipboard (the headless runner, tests) the
// clipboard is a text in memory: a copy sets it, a read answers it.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace pel {

void CopyToClipboard(const std::string& text);
std::optional<std::string> LastCopiedText();

struct ClipboardAnswer {
  // No text to be had: the clipboard is empty or holds no text, the browser
  // refused, or the player cancelled the paste dialog.
  bool ok = false;
  std::string text;
};

// One read at a time: a request while one is under way only waits for its
// answer. An answer not taken yet is dropped by the next request.
void RequestClipboardText();
bool ClipboardReadPending();
std::optional<ClipboardAnswer> TakeClipboardText();

// Empty: nothing on the headless clipboard.
void SetHeadlessClipboard(std::optional<std::string> text);
std::optional<std::string> HeadlessClipboard();

// Called by the front-end's start, with its GL context current (the desktop
// finds its window by it); safe to call again. A build without a window
// keeps the headless clipboard.
void InstallWindowClipboard();
void RemoveWindowClipboard();

// What a window clipboard plugs in. read() must end in exactly one
// AnswerClipboardRead, now or later, on the main thread.
struct ClipboardBackend {
  std::function<void(const std::string& text)> write;
  std::function<void()> read;
};
void SetClipboardBackend(ClipboardBackend backend);  // empty members: the headless clipboard
void AnswerClipboardRead(std::optional<std::string> text);

}  // namespace pel
