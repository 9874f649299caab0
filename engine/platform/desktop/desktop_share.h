// The desktop's share sheet: text and link to the clipboard, the image opened
// in the desktop's image viewer (xdg-open, started without a shell).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct GLFWwindow;

namespace pel {

// What goes to the clipboard: the text, then the link on its own line unless
// the text already carries it.
inline std::string ShareClipboardText(const std::string& text, const std::string& link) {
  if (link.empty() || text.find(link) != std::string::npos) return text;
  if (text.empty()) return link;
  return text + "\n" + link;
}

// The viewer's argument vector. The path is made absolute so that no file
// name can read as an option of the viewer.
inline std::vector<std::string> ViewerArguments(const std::string& imagePath) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(imagePath, ec);
  if (ec) full = std::filesystem::current_path(ec) / imagePath;
  return {"xdg-open", full.lexically_normal().string()};
}

// Routes ShareSheet to this window until RemoveDesktopShare().
void InstallDesktopShare(GLFWwindow* window);
void RemoveDesktopShare();
// Collects viewers that have exited so none lingers as a zombie.
void ReapViewers();

}  // namespace pel
