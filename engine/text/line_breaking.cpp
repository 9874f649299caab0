#include "engine/text/line_breaking.h"

#include <string_view>

namespace pel {

namespace {

constexpr std::u32string_view kClosing =
    U"、。，．・：；？！ー）」』】〕〉》〙〗｝］’”ゝゞヽヾ々〜～…‥"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    U")]},.!?:;%％";
constexpr std::u32string_view kOpening = U"（「『【〔〈《〘〖｛［‘“([{";

bool In(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

}  // namespace

bool IsWideCharacter(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||   // Hangul jamo
         (c >= 0x2190 && c <= 0x2BFF) ||   // arrows, shapes, symbols
         (c >= 0x2E80 && c <= 0xA4CF) ||   // CJK radicals to Yi, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7A3) ||   // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||   // fullwidth forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||
         (c >= 0x20000 && c <= 0x3FFFD);  // supplementary ideographs
}

bool IsNoBreakBefore(char32_t c) { return In(kClosing, c); }
bool IsNoBreakAfter(char32_t c) { return In(kOpening, c); }

bool CanBreakBetween(char32_t before, char32_t after) {
  if (after == U' ') return false;  // spaces hang at the end of the line
  if (before == U' ') return true;
  if (IsNoBreakBefore(after) || IsNoBreakAfter(before)) return false;
  return IsWideCharacter(before) || IsWideCharacter(after);
}

}  // namespace pel
