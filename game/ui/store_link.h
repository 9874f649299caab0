// The store page link carried by the share text: a setting of the build,
// defined where the build's PELMORA_STORE_LINK is known.
#pragma once
#include <string>

namespace game {

std::string StoreLink();

}  // namespace game
