/*
 * Handles a share request by putting its text on the window's clipboard and opening its picture in
 * a separate viewer process. Each started viewer's pid is kept in one list, which ReapViewers goes
 * through without blocking, so it can be called every frame.
 */
#include "engine/platform/desktop/desktop_share.h"

#include <GLFW/glfw3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/frontend.h"

extern char** environ;

namespace pel {

namespace {

std::vector<pid_t>& Viewers() {
  static std::vector<pid_t> viewers;
  return viewers;
}

// posix_spawnp rather than fork: the process has sound and GL threads, and a
// spawn runs no code of ours in the child. The viewer reads nothing from us.
void OpenInViewer(const std::string& imagePath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(imagePath, ec)) {
    LogError("share: no picture at " + imagePath);
    return;
  }
  std::vector<std::string> args = ViewerArguments(imagePath);
  std::vector<char*> argv;
  // argv only points into the strings of args, which must stay alive and unchanged until the spawn
  // returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // The error comes back as the return value, not through errno.
  int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    LogError(std::string("share: cannot start xdg-open: ") + std::strerror(err));
    return;
  }
  Viewers().push_back(pid);
}

}  // namespace

void InstallDesktopShare(GLFWwindow* window) {
  // The handler holds the raw window pointer, so RemoveDesktopShare must run before the window is
  // destroyed.
  SetShareHandler([window](const ShareRequest& r) {
    std::string clip = ShareClipboardText(r.text, r.link);
    if (!clip.empty()) glfwSetClipboardString(window, clip.c_str());
    if (!r.imagePath.empty()) OpenInViewer(r.imagePath);
    Log("share: text copied to the clipboard" + std::string(r.imagePath.empty() ? "" : ", picture opened"));
  });
}

void RemoveDesktopShare() { SetShareHandler({}); }

void ReapViewers() {
  std::vector<pid_t>& viewers = Viewers();
  for (size_t i = 0; i < viewers.size();) {
    int status = 0;
    pid_t r = waitpid(viewers[i], &status, WNOHANG);
    // Zero means still running; an exited viewer or a failed wait drops the entry.
    if (r == 0) {
      ++i;
    } else {
      // The last entry fills the gap and i stays put, so the moved one is checked next.
      viewers[i] = viewers.back();
      viewers.pop_back();
    }
  }
}

}  // namespace pel
