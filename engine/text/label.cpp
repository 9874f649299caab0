/*
 * Keeps a label's text, settings and per-character effects, and turns them into quads on request.
 * SetText parses the text and resets the states; the other setters only store values. Quad fetches
 * the cached layout, which is rebuilt if its inputs changed, and applies the character's state on
 * top, so animating never lays the text out again.
 */
#include "engine/text/label.h"

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"

namespace pel {

namespace {
Font*& DefaultFont() {
  static Font* font = nullptr;
  return font;
}
const CharState kAtRest;
}  // namespace

void Label::SetDefaultFont(Font* font) { DefaultFont() = font; }

Font* Label::GetFont() const { return font ? font : DefaultFont(); }

void Label::SetText(std::string_view value) {
  if (value == text) return;
  // Copied into a new string before the assignment, so value may view part of the old text.
  text = std::string(value);
  parsed = RichText::Parse(text);
  // One state per drawn character, so index i means the same character here and in the layout.
  states.assign(parsed.CharacterCount(), CharState{});
  ++revision;
}

void Label::SetAlignment(TextAlignH h, TextAlignV v) {
  settings.alignH = h;
  settings.alignV = v;
}

void Label::SetRectSize(Vec2 size) {
  settings.width = size.x;
  settings.height = size.y;
}

void Label::SetCharAlpha(int i, float alpha) {
  if (i >= 0 && i < static_cast<int>(states.size())) states[i].alpha = alpha;
}

void Label::SetCharOffsetY(int i, float dy) {
  if (i >= 0 && i < static_cast<int>(states.size())) states[i].offsetY = dy;
}

void Label::SetCharScale(int i, float s) {
  if (i >= 0 && i < static_cast<int>(states.size())) states[i].scale = s;
}

const CharState& Label::State(int i) const {
  return (i >= 0 && i < static_cast<int>(states.size())) ? states[i] : kAtRest;
}

void Label::SetAllAlpha(float alpha) {
  for (CharState& s : states) s.alpha = alpha;
}

const TextLayout& Label::Layout() const {
  const Font* current = GetFont();
  // Settings are compared by value and the text by its revision, so setters need not invalidate
  // anything. A rebuild overwrites the layout that earlier callers hold by reference.
  if (laidOut && laidRevision == revision && laidSettings == settings && laidFont == current) return layout;
  static const Font kNoFont;  // lays every character at the origin
  layout = TextLayout::Lay(parsed, current ? *current : kNoFont, settings);
  laidOut = true;
  laidRevision = revision;
  laidSettings = settings;
  laidFont = current;
  return layout;
}

bool Label::Quad(int i, const AtlasGlyph& glyph, CharQuad& out) const {
  const TextLayout& lay = Layout();
  if (i < 0 || i >= static_cast<int>(lay.Chars().size()) || glyph.page < 0) return false;
  const LaidOutChar& c = lay.Chars()[i];
  const CharState& s = State(i);
  const Font* f = GetFont();
  // Scaling pivots on the centre of the character's cell, between the
  // font's ascent and descent, so a character grows in place.
  float middle = f ? (f->Ascent() + f->Descent()) / 2 * c.size : 0;
  Vec2 centre{c.pen.x + c.advance / 2, c.pen.y + middle};
  auto place = [&](float planeX, float planeY) {
    Vec2 p{c.pen.x + planeX * c.size, c.pen.y + planeY * c.size};
    // The offset is added after scaling, so scale does not stretch a jump. With the centre at x =
    // 20 and scale 2, a point at 12 lands on 20 - 16 = 4.
    return centre + (p - centre) * s.scale + Vec2{0, s.offsetY};
  };
  Vec2 lowerLeft = place(glyph.left, glyph.bottom), upperRight = place(glyph.right, glyph.top);
  out.left = lowerLeft.x;
  out.bottom = lowerLeft.y;
  out.right = upperRight.x;
  out.top = upperRight.y;
  out.u0 = glyph.u0;
  out.v0 = glyph.v0;
  out.u1 = glyph.u1;
  out.v1 = glyph.v1;
  out.page = glyph.page;
  out.color = color;
  // Multiplies the label's own alpha, so a half-transparent label with a character at 0.5 draws it
  // at 0.25.
  out.color.a *= Clamp01(s.alpha);
  return true;
}

}  // namespace pel
