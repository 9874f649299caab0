/*
 * Turns the saved game in a preference store into a short text code and back. Export reads the
 * stored arrays by name into a Game, packs it into a byte block that starts with a version and
 * ends with a CRC, and writes the block as URL-style Base64 behind a fixed prefix. Import undoes
 * these steps in reverse order and checks each layer before the next one relies on it. The store
 * is written only after the whole block has been accepted, so a refused code leaves the saved game
 * as it was.
 */
#include "game/save/transfer_code.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/base64.h"
#include "game/save/pref_array.h"

namespace game {

namespace {

constexpr std::string_view kPrefix = "PEL";
constexpr uint8_t kVersion = 1;
constexpr size_t kMaxCodeLength = 8192;  // far beyond any village; a guard against pasted junk

// The members that version 1 packs, in its order. Frozen: a change of the
// game's enumerations makes a new version, and these lists keep reading old codes.
constexpr std::array<std::string_view, 9> kParameters = {"Nothing",       "Dash", "Discernment", "Stamina",   "Toughness",
                                                         "Compatibility", "Rank", "HairStyle",   "Evaluation"};
// A name's position here is the position of its level byte in the block, so reordering or
// inserting a name would misread codes already given out.
constexpr std::array<std::string_view, 5> kBuildings = {"Nothing", "FirePlace", "TrainingPlace", "MeetingPlace", "Tower"};
constexpr std::array<std::string_view, 16> kPages = {
    "Nothing",  "Start",      "AddUnit", "HuntMode",     "Build", "ParameterDiscernment", "ParameterStamina", "Caution",
    "ParameterStaminaAnimal", "Fatigue", "LockAnimal", "Hit", "Get", "Conversation", "Exile", "DownHierarchy"};
// Export clamps levels to this and import refuses anything higher, so the two uses must agree.
constexpr int kLevelMax = 9;

constexpr const char* kDone = "引き継ぎが完了しました。";
constexpr const char* kNotACode = "引き継ぎコードではありません。コードをもう一度コピーしてください。";
constexpr const char* kDamaged = "引き継ぎコードが壊れています。コードをもう一度コピーしてください。";
constexpr const char* kNewer = "このバージョンでは読めない引き継ぎコードです。ゲームを更新してください。";

// Returns -1 for a name version 1 does not know; callers test the sign before using the result as
// an index.
template <size_t N>
int IndexOf(const std::array<std::string_view, N>& list, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

template <size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& list) {
  return std::vector<std::string>(list.begin(), list.end());
}

// The common reflected CRC-32, worked bit by bit without a table. It detects copying damage;
// anyone can compute it, so it proves nothing about where a code came from.
uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial is
    // applied only for a set bit.
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Seven bits a byte, lowest first, with the top bit saying that more follow: 300 becomes 0xAC
// 0x02.
void PutVarint(std::string& out, uint32_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

// Reads the packed block front to back; any read past its end marks it bad.
struct Reader {
  std::string_view rest;
  // Sticky: once set it stays set, so a caller may read several fields and test it once
  // afterwards.
  bool bad = false;

  uint8_t Byte() {
    if (rest.empty()) {
      bad = true;
      return 0;
    }
    const uint8_t b = static_cast<uint8_t>(rest[0]);
    rest.remove_prefix(1);
    return b;
  }
  uint32_t Varint() {
    uint64_t v = 0;
    // Five groups of seven bits cover 32 bits with three to spare, hence the 64-bit sum and the
    // range test below. Past the end Byte gives 0, which has no continuation bit, so the loop
    // stops there with bad set.
    for (int shift = 0; shift < 35; shift += 7) {
      const uint8_t b = Byte();
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        if (v > UINT32_MAX) bad = true;
        return static_cast<uint32_t>(v);
      }
    }
    bad = true;
    return 0;
  }
};

// The padding can go because the length restores it: 10 bytes give 16 characters, 14 without the
// two "=", and 14 % 4 = 2 tells the reader to add two again.
std::string ToUrlBase64(std::string_view bytes) {
  std::string text = pel::Base64Encode(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return text;
}

std::optional<std::string> FromUrlBase64(std::string text) {
  for (char& c : text) {
    // Only the URL alphabet is accepted; the standard signs never occur in an exported code.
    if (c == '+' || c == '/' || c == '=') return std::nullopt;
    c = c == '-' ? '+' : c == '_' ? '/' : c;
  }
  // One leftover character carries six bits, less than a byte, so no encoding has this length.
  if (text.size() % 4 == 1) return std::nullopt;
  while (text.size() % 4 != 0) text += '=';
  return pel::Base64Decode(text);
}

// The saved game as version 1 lays it out.
struct Game {
  int32_t meat = 0;
  std::vector<std::array<uint8_t, kParameters.size()>> villagers;
  std::array<int32_t, kBuildings.size()> levels{};
  std::array<bool, kPages.size()> pages{};
};

int32_t StoredMeat(const pel::PrefStore& store) {
  const pel::PrefValue* value = store.Find("intMeat");
  if (const int32_t* number = value ? std::get_if<int32_t>(value) : nullptr) return *number;
  // A number kept as text reads as that number, as the game's loader reads it.
  const std::string text = store.GetString("intMeat");
  int64_t v = 0;
  size_t at = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // Empty text or a lone sign reads as 0; past this line text[0] exists.
  if (at == text.size()) return 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    // The cap keeps v from overflowing on long digit runs yet stays outside 32 bits, so the clamp
    // below still lands on the limit: "9999999999" gives 2147483647.
    v = std::min<int64_t>(v * 10 + (text[i] - '0'), INT64_C(1) << 40);
  }
  if (text[0] == '-') v = -v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

Game ReadStore(const pel::PrefStore& store) {
  Game g;
  g.meat = StoredMeat(store);
  // Each digit goes to the slot of its stored name.
  const std::vector<std::string> names = GetStringArray("ENUMPARAMETER", store);
  for (const std::string& text : GetStringArray("ARRAYPARAMETER", store)) {
    std::array<uint8_t, kParameters.size()> slots{};
    const std::vector<std::string_view> chars = Utf16Units(text);
    for (size_t k = 0; k < names.size() && k < chars.size(); ++k) {
      const int slot = IndexOf(kParameters, names[k]);
      // The test for above 0 skips unknown names (-1) as well as "Nothing" (0). Whatever is
      // skipped or is no digit leaves its slot at 0.
      if (slot > 0 && chars[k].size() == 1 && chars[k][0] >= '0' && chars[k][0] <= '9')
        slots[static_cast<size_t>(slot)] = static_cast<uint8_t>(chars[k][0] - '0');
    }
    g.villagers.push_back(slots);
  }
  const std::vector<std::string> buildings = GetStringArray("ENUMBUILD", store);
  const std::vector<int32_t> levels = GetIntArray("INTBUILDFLAG", store);
  for (size_t i = 0; i < buildings.size() && i < levels.size(); ++i) {
    const int b = IndexOf(kBuildings, buildings[i]);
    if (b >= 0) g.levels[static_cast<size_t>(b)] = std::clamp(levels[i], 0, kLevelMax);
  }
  const std::vector<std::string> pages = GetStringArray("ENUMTUTORIAL", store);
  const std::vector<int32_t> flags = GetIntArray("INTTUTORIALFLAG", store);
  for (size_t i = 0; i < pages.size() && i < flags.size(); ++i) {
    const int p = IndexOf(kPages, pages[i]);
    if (p >= 0) g.pages[static_cast<size_t>(p)] = flags[i] != 0;
  }
  return g;
}

std::string Pack(const Game& g) {
  std::string block(1, static_cast<char>(kVersion));
  // Zigzag folds the sign into the lowest bit so that small negative amounts stay short too: 5
  // becomes 10 and -3 becomes 5.
  PutVarint(block, static_cast<uint32_t>(g.meat) << 1 ^ static_cast<uint32_t>(g.meat >> 31));
  PutVarint(block, static_cast<uint32_t>(g.villagers.size()));
  std::vector<uint8_t> digits;
  for (const auto& v : g.villagers) digits.insert(digits.end(), v.begin(), v.end());
  // Digits run on across villagers without a gap: one villager's 9 digits take 5 bytes with a zero
  // spare nibble, two villagers' 18 take exactly 9.
  for (size_t i = 0; i < digits.size(); i += 2) {
    const uint8_t low = i + 1 < digits.size() ? digits[i + 1] : 0;
    block += static_cast<char>(digits[i] << 4 | low);
  }
  PutVarint(block, static_cast<uint32_t>(g.levels.size()));
  for (int32_t level : g.levels) block += static_cast<char>(level);
  PutVarint(block, static_cast<uint32_t>(g.pages.size()));
  for (size_t i = 0; i < g.pages.size(); i += 8) {
    uint8_t bits = 0;
    for (size_t k = 0; k < 8 && i + k < g.pages.size(); ++k) bits |= static_cast<uint8_t>(g.pages[i + k]) << k;
    block += static_cast<char>(bits);
  }
  // The check covers the version byte and all fields, and must be computed before its own four
  // bytes are appended.
  const uint32_t crc = Crc32(block);
  for (int i = 0; i < 4; ++i) block += static_cast<char>(crc >> (8 * i) & 0xFF);
  return block;
}

// The game of a version 1 block without its version byte and check, or
// nothing when its fields do not add up.
std::optional<Game> Unpack(std::string_view body) {
  Reader r{body};
  Game g;
  const uint32_t zig = r.Varint();
  g.meat = static_cast<int32_t>(zig >> 1 ^ (0u - (zig & 1u)));
  const uint32_t count = r.Varint();
  // Two digits a byte: a count the block cannot hold is damage, not a large village.
  if (r.bad || count > r.rest.size() * 2 / kParameters.size()) return std::nullopt;
  const size_t digitCount = count * kParameters.size();
  std::vector<uint8_t> digits;
  for (size_t i = 0; i < digitCount; i += 2) {
    const uint8_t b = r.Byte();
    digits.push_back(b >> 4);
    digits.push_back(b & 0x0F);
  }
  if (digitCount % 2 == 1 && digits.back() != 0) return std::nullopt;  // the spare nibble is zero
  digits.resize(digitCount);
  if (std::any_of(digits.begin(), digits.end(), [](uint8_t d) { return d > 9; })) return std::nullopt;
  for (size_t v = 0; v < count; ++v)
    std::copy_n(digits.begin() + static_cast<std::ptrdiff_t>(v * kParameters.size()), kParameters.size(),
                g.villagers.emplace_back().begin());
  // The counts are fixed in version 1, so any other number means the fields are out of step.
  if (r.Varint() != g.levels.size()) return std::nullopt;
  for (int32_t& level : g.levels) {
    level = r.Byte();
    if (level > kLevelMax) return std::nullopt;
  }
  if (r.Varint() != g.pages.size()) return std::nullopt;
  for (size_t i = 0; i < g.pages.size(); i += 8) {
    const uint8_t bits = r.Byte();
    for (size_t k = 0; k < 8; ++k) {
      const bool set = bits >> k & 1;
      if (i + k < g.pages.size()) g.pages[i + k] = set;
      else if (set) return std::nullopt;
    }
  }
  // Catches reads past the end, which had yielded zeros, and bytes left over after the last field.
  if (r.bad || !r.rest.empty()) return std::nullopt;
  return g;
}

}  // namespace

std::optional<std::string> ExportTransferCode(const pel::PrefStore& store) {
  // The meat key stands for the presence of a saved game; without it there is nothing to export.
  if (!store.HasKey("intMeat")) return std::nullopt;
  return std::string(kPrefix) + ToUrlBase64(Pack(ReadStore(store)));
}

TransferImport ImportTransferCode(std::string_view code, pel::PrefStore& store) {
  std::string text;
  // Whitespace from line breaks in a pasted code is dropped. The cut bounds the work on a huge
  // paste while leaving it long enough to fail the length test below.
  for (char c : code.substr(0, std::min(code.size(), kMaxCodeLength + 64))) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text += c;
  }
  if (text.size() <= kPrefix.size() || text.size() > kMaxCodeLength || text.compare(0, kPrefix.size(), kPrefix) != 0)
    return {false, kNotACode};
  std::optional<std::string> block = FromUrlBase64(text.substr(kPrefix.size()));
  if (!block) return {false, kNotACode};
  // One version byte and four check bytes are the least a block can have; the substr and index
  // below depend on it.
  if (block->size() < 5) return {false, kDamaged};
  const std::string_view bytes(*block);
  const std::string_view checked = bytes.substr(0, bytes.size() - 4);
  uint32_t crc = 0;
  for (int i = 0; i < 4; ++i) crc |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[bytes.size() - 4 + i])) << (8 * i);
  if (Crc32(checked) != crc) return {false, kDamaged};
  // Tested after the CRC, so a garbled version byte is reported as damage and not as a newer code.
  if (static_cast<uint8_t>(checked[0]) != kVersion) return {false, kNewer};
  std::optional<Game> g = Unpack(checked.substr(1));
  if (!g) return {false, kDamaged};

  // Written as the game saves, so that its loader reads it back by name.
  std::vector<std::string> villagers;
  for (const auto& v : g->villagers) {
    std::string digits;
    for (uint8_t d : v) digits += static_cast<char>('0' + d);
    villagers.push_back(std::move(digits));
  }
  std::vector<int32_t> flags;
  for (bool shown : g->pages) flags.push_back(shown ? 1 : 0);
  store.SetInt("intMeat", g->meat);
  // The names go in the same order as the digits of each villager's text, since the loader pairs
  // them by position.
  SetStringArray("ENUMPARAMETER", Names(kParameters), store);
  SetStringArray("ARRAYPARAMETER", villagers, store);
  SetStringArray("ENUMBUILD", Names(kBuildings), store);
  SetIntArray("INTBUILDFLAG", std::vector<int32_t>(g->levels.begin(), g->levels.end()), store);
  SetStringArray("ENUMTUTORIAL", Names(kPages), store);
  SetIntArray("INTTUTORIALFLAG", flags, store);
  return {true, kDone};
}

}  // namespace game
