// Rich text as the labels read it: "<size=NN%>…</size>" draws its characters
// at NN % of the label's size, "\n" breaks the line. Nested size tags do not
// multiply: the innermost open tag decides. A tag that is unknown, malformed or
// closes nothing is not markup and is drawn as the text it is, so a typo shows
// on screen instead of swallowing characters.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pel {

// One drawn character or one line break, in reading order.
struct RichItem {
  char32_t code = 0;  // '\n' for a line break
  float size = 1.0f;  // relative to the label's size; 1 outside any size tag
  bool IsLineBreak() const { return code == U'\n'; }
};

// Consecutive items of one size; the text may hold line breaks.
struct RichRun {
  float size = 1.0f;
  std::u32string text;
};

class RichText {
 public:
  static RichText Parse(std::string_view utf8);

  const std::vector<RichItem>& Items() const { return items; }
  std::vector<RichRun> Runs() const;

  // Drawn characters: markup and line breaks are not characters, spaces are.
  int CharacterCount() const { return characterCount; }
  std::u32string Characters() const;
  // The text without markup, line breaks kept, as UTF-8.
  std::string PlainText() const;

 private:
  std::vector<RichItem> items;
  int characterCount = 0;
};

}  // namespace pel
