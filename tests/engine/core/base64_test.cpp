#include "engine/core/base64.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(Base64, RfcVectorsBothWays) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(Base64Encode(plain), coded);
    EXPECT_EQ(Base64Decode(coded), plain) << coded;
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (size_t cut = 0; cut < 4; ++cut) {
    std::string bytes = all.substr(cut);
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
  }
  EXPECT_EQ(Base64Encode(std::string("\xfb\xff", 2)), "+/8=");
}

TEST(Base64, RefusesBadInput) {
  const char* cases[] = {
      "Zg=",       // length not a multiple of 4
      "Zm9",       // same, no padding
      "Zm9v Yg==",  // whitespace
      "Zm9v\nYg==",
      "Zm-v",      // URL-safe alphabet is not ours
      "Zm_v",
      "Z===",      // too much padding
      "====",
      "Zg=a",      // padding before a digit
      "Zg==Zm9v",  // padding in the middle
      "Zh==",      // non-zero bits under the padding
      "Zm9=",
      "Zm8\xff",   // a byte outside ASCII
  };
  for (const char* text : cases) EXPECT_FALSE(Base64Decode(text).has_value()) << text;
}

}  // namespace
}  // namespace pel
