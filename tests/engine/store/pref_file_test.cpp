/*
 * Pins down the byte format of the preference file from both sides. Values must survive encoding
 * and decoding, a small map must give the exact expected bytes, and damaged input must be refused
 * with a fixed reason while the caller's map stays as it was.
 */
#include "engine/store/pref_file.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace pel {
namespace {

using namespace std::string_literals;

// A file around this body with a header that agrees with it.
std::string FileOf(const std::string& body) {
  // Eight hex digits and the closing null.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(body)));
  return "PELMORA-PREFS 1 " + std::to_string(body.size()) + " " + crc + "\n" + body;
}

PrefMap Sample() {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int. The s
  // suffix keeps the bytes after an embedded null.
  return PrefMap{{"intMeat", 12}, {"neg", -2147483647 - 1}, {"", "empty key"s},
                 {"bytes", "a\0|\n\xff"s}, {"ja", "おかえりなさい"s}};
}

TEST(PrefFile, RoundTripsEveryKindOfValue) {
  for (const PrefMap& values : {Sample(), PrefMap{}}) {
    PrefMap back;
    std::string error;
    ASSERT_TRUE(DecodePrefFile(EncodePrefFile(values), back, error)) << error;
    EXPECT_EQ(back, values);
  }
}

TEST(PrefFile, WritesTheDocumentedLayout) {
  EXPECT_EQ(EncodePrefFile({{"b", -2}, {"a", "xy"s}}),
            FileOf("t\x01\0\0\0a\x02\0\0\0xy"s "i\x01\0\0\0b\xfe\xff\xff\xff"s));
  EXPECT_EQ(EncodePrefFile({}), "PELMORA-PREFS 1 0 00000000\n");
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the standard check value
}

TEST(PrefFile, RefusesDamagedFilesWithAReason) {
  const std::string good = EncodePrefFile(Sample());
  const size_t bodyAt = good.find('\n') + 1;
  std::string flipped = good;
  // This hits the first record's key length, yet the checksum is what gets reported, so it is
  // checked before any record is parsed.
  flipped[bodyAt + 3] ^= 0x20;
  const std::pair<std::string, std::string> cases[] = {
      {"", "truncated header"},
      {"PELMORA", "truncated header"},
      {"PELMORA-PREFS 1 10", "truncated header"},
      {"NOT-A-STORE 1 0 00000000\n", "bad magic"},
      {"\x89PNG\r\n", "bad magic"},
      {"PELMORA-PREFS 2 0 00000000\n", "unsupported version 2"},
      {"PELMORA-PREFS 2\n", "unsupported version 2"},
      {"PELMORA-PREFS 1 0\n", "bad header"},
      {"PELMORA-PREFS 1 0 0000000\n", "bad header"},
      {"PELMORA-PREFS 1 0 0000000G\n", "bad header"},
      {"PELMORA-PREFS 1 00 00000000\n", "bad header"},
      {"PELMORA-PREFS 1 -1 00000000\n", "bad header"},
      {good.substr(0, good.size() - 1), "truncated: "},
      {good.substr(0, bodyAt), "truncated: "},
      {good + "x", "unexpected bytes after the body"},
      {flipped, "checksum mismatch"},
      {FileOf("t\x01\0\0\0k\x09\0\0\0ab"s), "bad record at body byte 0"},
      {FileOf("i\x01\0\0\0k\x01\0\0"s), "bad record at body byte 0"},
      {FileOf("i\x01\0\0\0k\x01\0\0\0i\xff\xff\xff\xffk"s), "bad record at body byte 10"},
      {FileOf("x\x01\0\0\0k\x01\0\0\0"s), "unknown record type at body byte 0"},
      {FileOf("i\x01\0\0\0k\x01\0\0\0i\x01\0\0\0k\x02\0\0\0"s), "duplicate key at body byte 10"},
  };
  // Bodies wrapped by FileOf carry a correct size and checksum, so decoding gets as far as their
  // records. An int record with a one-letter key takes 1 + 4 + 1 + 4 = 10 bytes, which is why a
  // faulty second record is reported at byte 10.
  for (const auto& [bytes, reason] : cases) {
    PrefMap out{{"untouched", 1}};
    std::string error;
    EXPECT_FALSE(DecodePrefFile(bytes, out, error)) << reason;
    EXPECT_EQ(error.substr(0, reason.size()), reason) << error;
    EXPECT_EQ(out, (PrefMap{{"untouched", 1}}));
  }
}

}  // namespace
}  // namespace pel
