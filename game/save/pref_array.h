// Arrays kept as single text values of the preference store.
//
// Text array: Base64 of a header block (byte 0 = 3, then each entry's length
// in UTF-16 code units, one byte each), then "|", then the entries joined.
// Integer array: Base64 of a block (byte 0 = 1, then each entry as 4 bytes,
// little-endian two's complement).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/pref_store.h"

namespace game {

// Encodes and stores the entries (UTF-8) under the key. Refuses, logs and
// stores nothing when an entry is missing, is not valid UTF-8, or is 256
// UTF-16 code units or longer.
bool SetStringArray(std::string_view key, const std::vector<std::optional<std::string>>& entries,
                    pel::PrefStore& store = pel::Prefs());
bool SetStringArray(std::string_view key, const std::vector<std::string>& entries,
                    pel::PrefStore& store = pel::Prefs());

// The stored entries; empty when the key is missing or its value is unusable
// (the reason is logged).
std::vector<std::string> GetStringArray(std::string_view key, const pel::PrefStore& store = pel::Prefs());

// The characters of valid UTF-8 text as the text arrays count them, one per
// UTF-16 code unit: the bytes of a character on its first unit, an empty view
// on the second unit of a surrogate pair.
std::vector<std::string_view> Utf16Units(std::string_view text);

bool SetIntArray(std::string_view key, const std::vector<int32_t>& entries, pel::PrefStore& store = pel::Prefs());

// The stored entries; empty when the key is missing or its value is unusable
// (the reason is logged).
std::vector<int32_t> GetIntArray(std::string_view key, const pel::PrefStore& store = pel::Prefs());

}  // namespace game
