// The transfer code: the saved game of a preference store as one short text
// that a player copies out on one device and pastes in on another.
//
// The code is "PEL" followed by URL-safe Base64 (no padding) of a packed block:
//   byte 0       version (1)
//   varint       meat, zigzag
//   varint n     villagers, then 9 n decimal digits two to a byte (high nibble
//                first), each villager's slots in EnumParameter order
//   varint b     building levels, then b bytes, in EnumBuild order
//   varint t     tutorial flags, then ceil(t / 8) bytes of bits, bit i of byte
//                i / 8 (low bit first) for page i in EnumTutorial order
//   4 bytes      CRC-32 (IEEE) of everything before it, little-endian
// A version names the order of the members it packs: a later version keeps
// reading version 1 by its own member list.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/pref_store.h"

namespace game {

// The store's saved game as a code; nothing when the store holds none (no
// "intMeat"). Values are read as the game's loader reads them: each digit by
// its stored name, each level and flag by its stored name.
std::optional<std::string> ExportTransferCode(const pel::PrefStore& store = pel::Prefs());

struct TransferImport {
  bool ok = false;
  std::string message;  // for the player, in Japanese: what happened
};

// Replaces the store's saved game with the code's (all seven keys, written
// as the game saves them). A code that does not decode, fails its check or
// comes from an unknown version changes nothing and says why. Spaces and line
// breaks inside a pasted code are ignored.
TransferImport ImportTransferCode(std::string_view code, pel::PrefStore& store = pel::Prefs());

}  // namespace game
