#include "game/save/pref_array.h"

#include "engine/core/base64.h"
#include "engine/core/log.h"

namespace game {

namespace {

constexpr uint8_t kStringArrayTag = 3;
constexpr uint8_t kInt32ArrayTag = 1;
constexpr size_t kMaxEntryUnits = 255;  // one header byte per entry

// Byte length of the well-formed UTF-8 sequence at the front of `text`
// (0 when it is not one: stray continuation, overlong form, surrogate, above
// U+10FFFF, cut short) and its length in UTF-16 code units.
size_t NextCodePoint(std::string_view text, size_t& units) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(0);
  size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : (lead & 0xF0) == 0xE0 ? 3
                  : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                                 : 0;
  if (length == 0 || text.size() < length) return 0;
  uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(i) & 0x3F);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  units = cp >= 0x10000 ? 2 : 1;
  return length;
}

// Length in UTF-16 code units, or nothing for text that is not UTF-8.
std::optional<size_t> Utf16Length(std::string_view text) {
  size_t total = 0;
  while (!text.empty()) {
    size_t units = 0;
    size_t length = NextCodePoint(text, units);
    if (length == 0) return std::nullopt;
    total += units;
    text.remove_prefix(length);
  }
  return total;
}

// The first `units` UTF-16 code units of `text` as UTF-8, removed from it;
// nothing when the text is shorter, not UTF-8, or the cut splits a character.
std::optional<std::string> TakeUnits(std::string_view& text, size_t units) {
  size_t bytes = 0, taken = 0;
  while (taken < units) {
    size_t u = 0;
    size_t length = bytes < text.size() ? NextCodePoint(text.substr(bytes), u) : 0;
    if (length == 0) return std::nullopt;
    bytes += length;
    taken += u;
  }
  if (taken != units) return std::nullopt;
  std::string entry(text.substr(0, bytes));
  text.remove_prefix(bytes);
  return entry;
}

// What reading a value that is not an array of this encoding gives.
template <typename T>
std::vector<T> Corrupt(std::string_view key) {
  pel::LogError("Corrupt preference file for " + std::string(key));
  return {};
}

// The stored text of the key; an int stored there counts as unusable.
const std::string* StoredText(std::string_view key, const pel::PrefStore& store) {
  const pel::PrefValue* value = store.Find(key);
  return value ? std::get_if<std::string>(value) : nullptr;
}

}  // namespace

bool SetStringArray(std::string_view key, const std::vector<std::optional<std::string>>& entries,
                    pel::PrefStore& store) {
  std::string header(1, static_cast<char>(kStringArrayTag));
  std::string joined;
  for (const std::optional<std::string>& entry : entries) {
    if (!entry) {
      pel::LogError("Can't save null entries in the string array when setting " + std::string(key));
      return false;
    }
    std::optional<size_t> units = Utf16Length(*entry);
    if (!units) {
      pel::LogError("Can't save text that is not UTF-8 in the string array when setting " + std::string(key));
      return false;
    }
    if (*units > kMaxEntryUnits) {
      pel::LogError("Strings cannot be longer than 255 characters when setting " + std::string(key));
      return false;
    }
    header += static_cast<char>(*units);
    joined += *entry;
  }
  store.SetString(key, pel::Base64Encode(header) + "|" + joined);
  return true;
}

bool SetStringArray(std::string_view key, const std::vector<std::string>& entries, pel::PrefStore& store) {
  return SetStringArray(key, std::vector<std::optional<std::string>>(entries.begin(), entries.end()), store);
}

std::vector<std::string> GetStringArray(std::string_view key, const pel::PrefStore& store) {
  if (!store.HasKey(key)) return {};
  const std::string* value = StoredText(key, store);
  if (!value) return Corrupt<std::string>(key);
  size_t bar = value->find('|');
  // A header of at least one byte takes at least four Base64 characters.
  if (bar == std::string::npos || bar <= 3) return Corrupt<std::string>(key);
  std::optional<std::string> header = pel::Base64Decode(std::string_view(*value).substr(0, bar));
  if (!header || header->empty()) return Corrupt<std::string>(key);
  if (static_cast<uint8_t>((*header)[0]) != kStringArrayTag) {
    pel::LogError(std::string(key) + " is not a string array");
    return {};
  }
  std::string_view rest = std::string_view(*value).substr(bar + 1);
  std::vector<std::string> entries;
  entries.reserve(header->size() - 1);
  for (size_t i = 1; i < header->size(); ++i) {
    std::optional<std::string> entry = TakeUnits(rest, static_cast<uint8_t>((*header)[i]));
    if (!entry) return Corrupt<std::string>(key);
    entries.push_back(std::move(*entry));
  }
  return entries;
}

std::vector<std::string_view> Utf16Units(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    size_t units = 0;
    size_t length = NextCodePoint(text, units);
    if (length == 0) length = 1, units = 1;  // a stray byte counts as one character
    out.push_back(text.substr(0, length));
    if (units == 2) out.emplace_back();
    text.remove_prefix(length);
  }
  return out;
}

bool SetIntArray(std::string_view key, const std::vector<int32_t>& entries, pel::PrefStore& store) {
  std::string block(1, static_cast<char>(kInt32ArrayTag));
  block.reserve(1 + 4 * entries.size());
  for (int32_t entry : entries) {
    uint32_t bits = static_cast<uint32_t>(entry);
    for (int i = 0; i < 4; ++i) block += static_cast<char>(bits >> (8 * i) & 0xFF);
  }
  store.SetString(key, pel::Base64Encode(block));
  return true;
}

std::vector<int32_t> GetIntArray(std::string_view key, const pel::PrefStore& store) {
  if (!store.HasKey(key)) return {};
  const std::string* value = StoredText(key, store);
  if (!value) return Corrupt<int32_t>(key);
  std::optional<std::string> block = pel::Base64Decode(*value);
  if (!block || block->empty() || (block->size() - 1) % 4 != 0) return Corrupt<int32_t>(key);
  if (static_cast<uint8_t>((*block)[0]) != kInt32ArrayTag) {
    pel::LogError(std::string(key) + " is not a Int32 array");
    return {};
  }
  std::vector<int32_t> entries;
  entries.reserve((block->size() - 1) / 4);
  for (size_t at = 1; at < block->size(); at += 4) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>((*block)[at + i])) << (8 * i);
    entries.push_back(static_cast<int32_t>(bits));
  }
  return entries;
}

}  // namespace game
