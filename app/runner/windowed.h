// The game in a window: the desktop's GLFW window or the web page, whichever
// front-end this build carries.
#pragma once
#include "app/runner/options.h"

namespace pel::app {

// Runs until the window closes (desktop) or for the life of the page (web,
// where it never returns). The asset root, data folder, store and seed are
// chosen beforehand, as Main does.
int RunWindowed(const Options& options);

}  // namespace pel::app
