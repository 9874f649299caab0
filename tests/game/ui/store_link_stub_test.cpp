// The build defines the store link in the scene library, from its
// PELMORA_STORE_LINK setting. This weak stand-in lets the interface tests link
// in a tree where that definition is not there yet; the real one wins wherever
// it is linked.
#include "game/ui/store_link.h"

namespace game {

__attribute__((weak)) std::string StoreLink() { return "https://store.example/pelmora"; }

}  // namespace game
