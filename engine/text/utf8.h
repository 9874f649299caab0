// UTF-8 to code points and back. Bytes that do not form a character decode to
// U+FFFD so that a broken text still shows where it breaks.
#pragma once
#include <string>
#include <string_view>

namespace pel {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace pel
