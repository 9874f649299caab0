// Base64 with the standard alphabet and "=" padding (RFC 4648, section 4).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pel {

// Any bytes to padded Base64 text.
std::string Base64Encode(std::string_view bytes);

// The bytes of canonical padded Base64 text, or nothing when the text is not
// that: a length that is not a multiple of 4, a character outside the
// alphabet (whitespace included), "=" anywhere but the last one or two
// places, or non-zero bits under the padding.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace pel
