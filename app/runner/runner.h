// Entry point shared by the desktop game and the headless runner.
#pragma once

namespace pel::app {
int Main(int argc, char** argv);
}
