// Where this build keeps its progress and finds its shipped files.
#pragma once
#include <string>

namespace pel {

// Opens the process's preference store: the folder's file natively, the
// browser's local storage on the web (the folder then only holds captures).
// False when the store cannot be kept; the game then runs without saving.
bool OpenPlatformStore(const std::string& dataDir);

// The asset root a build fixes for itself (the web bundle unpacks to
// "/assets"), or empty when it is found next to the binary.
std::string PlatformAssetRoot();

}  // namespace pel
