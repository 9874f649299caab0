// The bytes of a preference store file (the layout is described in
// the README). Pure functions: no I/O here.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace pel {

// A stored value: a 32-bit signed int or a text (UTF-8 by convention; any bytes survive).
using PrefValue = std::variant<int32_t, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// First line of every store file, before the body length and checksum.
inline constexpr std::string_view kPrefMagic = "PELMORA-PREFS";
inline constexpr int kPrefVersion = 1;

// CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320).
uint32_t Crc32(std::string_view bytes);

// The whole file for these values, records in key order: the same map always
// gives the same bytes.
std::string EncodePrefFile(const PrefMap& values);

// Reads a whole file into `out`. On failure returns false, leaves `out`
// untouched and sets `error` to a short reason for a log line.
bool DecodePrefFile(std::string_view bytes, PrefMap& out, std::string& error);

}  // namespace pel
