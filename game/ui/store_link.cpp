// The store page link of the share text: a setting of the build.
#include "game/ui/store_link.h"

namespace game {

std::string StoreLink() { return PELMORA_STORE_LINK; }

}  // namespace game
