#include "engine/text/rich_text.h"

#include "engine/text/utf8.h"

namespace pel {

namespace {

char32_t Lower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c; }

// Whether text[at..] starts with word, ASCII letters compared without case.
bool StartsWith(const std::u32string& text, size_t at, std::u32string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (Lower(text[at + k]) != word[k]) return false;
  }
  return true;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Largest relative size a tag may ask for; beyond it a typo would only blow
// the label up past any screen.
constexpr float kMaxPercent = 1000.0f;

// "<size=NN%>" or "<size=NN.N%>" at text[at]: the percentage and the tag's
// length, or a length of 0 when the text there is not such a tag. Parsed by
// hand: the C library's number reading follows the locale's decimal mark.
size_t MatchSizeOpen(const std::u32string& text, size_t at, float& percent) {
  constexpr std::u32string_view kOpen = U"<size=";
  if (!StartsWith(text, at, kOpen)) return 0;
  size_t i = at + kOpen.size();
  double value = 0;
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) value = value * 10 + (text[i] - U'0');
  if (digits == 0) return 0;
  if (i < text.size() && text[i] == U'.') {
    ++i;
    double scale = 0.1;
    size_t fraction = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++fraction, scale /= 10) value += (text[i] - U'0') * scale;
    if (fraction == 0) return 0;
  }
  if (i + 1 >= text.size() || text[i] != U'%' || text[i + 1] != U'>') return 0;
  percent = static_cast<float>(value < kMaxPercent ? value : kMaxPercent);
  return i + 2 - at;
}

}  // namespace

RichText RichText::Parse(std::string_view utf8) {
  RichText out;
  const std::u32string text = DecodeUtf8(utf8);
  std::vector<float> open;  // sizes of the open tags, innermost last
  auto current = [&] { return open.empty() ? 1.0f : open.back(); };
  auto add = [&](char32_t c) {
    out.items.push_back({c, current()});
    if (c != U'\n') ++out.characterCount;
  };

  for (size_t i = 0; i < text.size();) {
    char32_t c = text[i];
    if (c == U'<') {
      float percent = 0;
      if (size_t length = MatchSizeOpen(text, i, percent)) {
        open.push_back(percent / 100.0f);
        i += length;
        continue;
      }
      constexpr std::u32string_view kClose = U"</size>";
      if (!open.empty() && StartsWith(text, i, kClose)) {
        open.pop_back();
        i += kClose.size();
        continue;
      }
    }
    ++i;
    if (c == U'\r') {
      // "\r\n" is one break; a lone carriage return breaks the line as well.
      if (i < text.size() && text[i] == U'\n') continue;
      c = U'\n';
    }
    if (c == U'\t') c = U' ';
    // Other control characters have no glyph and carry nothing to show.
    if (c < 0x20 && c != U'\n') continue;
    if (c == 0x7F) continue;
    add(c);
  }
  return out;
}

std::vector<RichRun> RichText::Runs() const {
  std::vector<RichRun> runs;
  for (const RichItem& item : items) {
    if (runs.empty() || runs.back().size != item.size) runs.push_back({item.size, {}});
    runs.back().text.push_back(item.code);
  }
  return runs;
}

std::u32string RichText::Characters() const {
  std::u32string out;
  out.reserve(characterCount);
  for (const RichItem& item : items) {
    if (!item.IsLineBreak()) out.push_back(item.code);
  }
  return out;
}

std::string RichText::PlainText() const {
  std::u32string all;
  all.reserve(items.size());
  for (const RichItem& item : items) all.push_back(item.code);
  return EncodeUtf8(all);
}

}  // namespace pel
