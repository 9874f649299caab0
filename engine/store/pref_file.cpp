/*
 * Converts between a map of preferences and one block of bytes: a text header line with magic,
 * version, body length and checksum, then a binary body of tagged records. Encoding builds the
 * body first, because the header states its length and CRC. Decoding checks from the outside in,
 * header before length, checksum and records, so a damaged file is reported by the first test it
 * fails. Records gather in a local map that replaces the caller's only once the whole body has
 * decoded.
 */
#include "engine/store/pref_file.h"

#include <array>
#include <cstdio>
#include <utility>

namespace pel {

namespace {

// These letters are stored in files; changing one makes existing records fail as an unknown type.
constexpr char kIntTag = 'i';
constexpr char kTextTag = 't';

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Least significant byte first on any machine: 258 becomes 02 01 00 00, which Reader::U32
// reverses.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// Reads the body front to back; every read checks what is left first.
struct Reader {
  std::string_view rest;
  bool U32(uint32_t& v) {
    if (rest.size() < 4) return false;
    v = 0;
    // Without the inner cast, a signed char of 0x80 or above would spread ones into the higher
    // bytes.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(rest[i])) << (8 * i);
    rest.remove_prefix(4);
    return true;
  }
  bool Bytes(uint32_t n, std::string_view& v) {
    if (rest.size() < n) return false;
    v = rest.substr(0, n);
    rest.remove_prefix(n);
    return true;
  }
};

// Decimal without sign or leading zeros; at most 10 digits.
bool ParseDecimal(std::string_view text, uint64_t& v) {
  // Ten digits reach at most 9999999999, so the sum below cannot overflow 64 bits.
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return false;
  v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// Exactly eight lower-case hex digits, as the writer puts them.
bool ParseHex8(std::string_view text, uint32_t& v) {
  if (text.size() != 8) return false;
  v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

// Splits off the text up to the next space; false when there is none.
bool NextField(std::string_view& line, std::string_view& field) {
  size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  field = line.substr(0, space);
  line.remove_prefix(space + 1);
  return true;
}

bool DecodeBody(std::string_view body, PrefMap& out, std::string& error) {
  Reader r{body};
  while (!r.rest.empty()) {
    // Taken before the tag is consumed, so errors point at the start of the record. After one int
    // record with a two-byte key (1 + 4 + 2 + 4), the next is at 11.
    size_t at = body.size() - r.rest.size();
    auto fail = [&](const char* what) {
      error = what + std::string(" at body byte ") + std::to_string(at);
      return false;
    };
    char tag = r.rest[0];
    r.rest.remove_prefix(1);
    uint32_t keyLength = 0;
    std::string_view key;
    if (!r.U32(keyLength) || !r.Bytes(keyLength, key)) return fail("bad record");
    PrefValue value;
    if (tag == kIntTag) {
      uint32_t v = 0;
      if (!r.U32(v)) return fail("bad record");
      // Brings the sign back: -1 is stored as 0xFFFFFFFF.
      value = static_cast<int32_t>(v);
    } else if (tag == kTextTag) {
      uint32_t length = 0;
      std::string_view text;
      if (!r.U32(length) || !r.Bytes(length, text)) return fail("bad record");
      value = std::string(text);
    } else {
      return fail("unknown record type");
    }
    // emplace keeps the first value and reports a repeated key, which the encoder cannot produce
    // from a map.
    if (!out.emplace(std::string(key), std::move(value)).second) return fail("duplicate key");
  }
  return true;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = kCrcTable[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string EncodePrefFile(const PrefMap& values) {
  std::string body;
  for (const auto& [key, value] : values) {
    const std::string* text = std::get_if<std::string>(&value);
    body += text ? kTextTag : kIntTag;
    PutU32(body, static_cast<uint32_t>(key.size()));
    body += key;
    if (text) {
      PutU32(body, static_cast<uint32_t>(text->size()));
      body += *text;
    } else {
      PutU32(body, static_cast<uint32_t>(std::get<int32_t>(value)));
    }
  }
  char crc[9];
  // The zero padding matters, as ParseHex8 accepts only eight digits.
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(body)));
  std::string out(kPrefMagic);
  // An empty map gives "PELMORA-PREFS 1 0 00000000" and a newline.
  out += ' ' + std::to_string(kPrefVersion) + ' ' + std::to_string(body.size()) + ' ' + crc + '\n';
  return out + body;
}

bool DecodePrefFile(std::string_view bytes, PrefMap& out, std::string& error) {
  const std::string lead = std::string(kPrefMagic) + ' ';
  // A matching but short start, even an empty input, counts as cut off: "PELM" is truncated,
  // "PELX" is bad magic.
  if (bytes.size() < lead.size() && lead.compare(0, bytes.size(), bytes) == 0) {
    error = "truncated header";
    return false;
  }
  if (bytes.substr(0, lead.size()) != lead) {
    error = "bad magic";
    return false;
  }
  size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) {
    error = "truncated header";
    return false;
  }
  std::string_view line = bytes.substr(lead.size(), newline - lead.size());
  std::string_view version, length;
  if (!NextField(line, version)) std::swap(version, line);  // a header of another version may hold just that
  if (version != std::to_string(kPrefVersion)) {
    error = "unsupported version " + std::string(version.substr(0, 16));
    return false;
  }
  uint64_t bodyLength = 0;
  uint32_t expectedCrc = 0;
  // Whatever follows the length must be the checksum alone, so an extra field or a carriage return
  // fails here.
  if (!NextField(line, length) || !ParseDecimal(length, bodyLength) || !ParseHex8(line, expectedCrc)) {
    error = "bad header";
    return false;
  }
  std::string_view body = bytes.substr(newline + 1);
  // Tested before the checksum, which a cut-off body would normally fail too, with a less useful
  // reason.
  if (body.size() < bodyLength) {
    error = "truncated: " + std::to_string(body.size()) + " of " + std::to_string(bodyLength) + " body bytes";
    return false;
  }
  if (body.size() > bodyLength) {
    error = "unexpected bytes after the body";
    return false;
  }
  if (Crc32(body) != expectedCrc) {
    error = "checksum mismatch";
    return false;
  }
  PrefMap values;
  if (!DecodeBody(body, values, error)) return false;
  out = std::move(values);
  return true;
}

}  // namespace pel
