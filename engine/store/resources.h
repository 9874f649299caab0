// Text resources shipped with the game: "Csv/<name>" is assets/Csv/<name>.csv (UTF-8).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pel {

// Folder that holds Csv/ and the other shipped files. Chosen at start-up by the
// front-end; PELMORA_ASSETS overrides it.
void SetAssetRoot(std::string root);
const std::string& AssetRoot();

// The whole text of a resource, or nothing when it does not exist.
// A resource path names no extension; ".csv" is looked for after ".txt" is not found.
std::optional<std::string> LoadTextResource(std::string_view path);

// Path of a shipped file (font, licence) below the asset root.
std::string AssetPath(std::string_view relative);

}  // namespace pel
