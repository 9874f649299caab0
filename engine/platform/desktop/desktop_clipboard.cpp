// The desktop's clipboard: GLFW's, on the window whose context the front-end
// has made current before the app's start.
#include <GLFW/glfw3.h>

#include "engine/core/log.h"
#include "engine/platform/clipboard.h"

namespace pel {

void InstallWindowClipboard() {
  GLFWwindow* window = glfwGetCurrentContext();
  if (!window) {
    LogError("clipboard: no window is current; the clipboard stays inside the game");
    return;
  }
  ClipboardBackend b;
  b.write = [window](const std::string& text) { glfwSetClipboardString(window, text.c_str()); };
  // GLFW answers at once: null when the clipboard is empty or holds no text.
  b.read = [window] {
    const char* text = glfwGetClipboardString(window);
    AnswerClipboardRead(text ? std::optional<std::string>(text) : std::nullopt);
  };
  SetClipboardBackend(std::move(b));
}

void RemoveWindowClipboard() { SetClipboardBackend({}); }

}  // namespace pel
