// The rich-text label of the interface. It holds the text and how to set it
// (size, colour, alignment, rectangle), lays it out when drawn or measured,
// and keeps an animated state per drawn character (alpha, vertical offset,
// scale) that effects such as the jump and the fade write to.
//
// The per-character state lasts until the text changes: a new text starts
// with every character visible at rest. Setting the same text again changes
// nothing, so a counter refreshed every frame does not cut its own animation.
// Changing the size, the rectangle or the alignment lays out again and keeps
// the state.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"

namespace pel {

class Font;
struct AtlasGlyph;

struct CharState {
  float alpha = 1;
  float offsetY = 0;  // label units, up
  float scale = 1;    // about the centre of the character's cell
};

// One character ready to draw: its quad in label units (the layout's frame,
// y up from the rectangle's lower-left corner) with the effects applied.
struct CharQuad {
  float left = 0, bottom = 0, right = 0, top = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // (u0, v0) at (left, top)
  int page = -1;
  Color color;
};

class Label {
 public:
  Label() = default;
  explicit Label(Font* font_) : font(font_) {}

  // The font labels without one of their own use (set once by the front-end).
  static void SetDefaultFont(Font* font);
  void SetFont(Font* font_) { font = font_; }
  // This label's font, else the default; may be null.
  Font* GetFont() const;

  void SetText(std::string_view text);
  const std::string& Text() const { return text; }
  const RichText& Parsed() const { return parsed; }
  // Grows by one every time the text changes; an effect started on an older
  // text can tell that its characters are gone.
  int TextRevision() const { return revision; }

  void SetFontSize(float size) { settings.fontSize = size; }
  float FontSize() const { return settings.fontSize; }
  void SetColor(Color c) { color = c; }
  Color GetColor() const { return color; }
  void SetAlignment(TextAlignH h, TextAlignV v);
  TextAlignH AlignH() const { return settings.alignH; }
  TextAlignV AlignV() const { return settings.alignV; }
  void SetRectSize(Vec2 size);
  Vec2 RectSize() const { return {settings.width, settings.height}; }
  void SetWrapping(bool on) { settings.wrap = on; }
  bool Wrapping() const { return settings.wrap; }

  // Characters shown: markup and line breaks do not count.
  int CharacterCount() const { return parsed.CharacterCount(); }

  // Out-of-range indices are ignored (writes) or read as a character at rest,
  // so an effect that outlives its text stops harmlessly.
  void SetCharAlpha(int i, float alpha);
  void SetCharOffsetY(int i, float dy);
  void SetCharScale(int i, float s);
  float CharAlpha(int i) const { return State(i).alpha; }
  float CharOffsetY(int i) const { return State(i).offsetY; }
  float CharScale(int i) const { return State(i).scale; }
  const CharState& State(int i) const;
  void SetAllAlpha(float alpha);

  // The layout of the current text, size and rectangle; computed again only
  // when one of them (or the font) has changed since the last call.
  const TextLayout& Layout() const;
  // Character i's quad with its state applied, or false when it has nothing
  // to draw. glyph is its entry in the font's atlas.
  bool Quad(int i, const AtlasGlyph& glyph, CharQuad& out) const;

 private:
  Font* font = nullptr;
  std::string text;
  RichText parsed;
  int revision = 0;
  TextLayoutSettings settings;
  Color color;
  std::vector<CharState> states;

  mutable TextLayout layout;
  mutable bool laidOut = false;
  mutable TextLayoutSettings laidSettings;
  mutable const Font* laidFont = nullptr;
  mutable int laidRevision = -1;
};

}  // namespace pel
