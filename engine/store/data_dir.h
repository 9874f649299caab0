// The data folder: where the store file and screen captures live on desktop.
#pragma once
#include <string>

namespace pel {

// $XDG_DATA_HOME/pelmora when that is an absolute path, else $HOME/.local/share/pelmora.
std::string DefaultDataDir();

// The folder chosen at start-up (DefaultDataDir() until a front-end sets one, e.g. from --data-dir).
void SetDataDir(std::string dir);
const std::string& DataDir();

// Creates the folder and its missing parents; true when it exists afterwards.
bool EnsureDir(const std::string& dir);

}  // namespace pel
