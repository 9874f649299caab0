/*
 * Translates a list of draw items into overlay operations: scissor changes, image quads and one
 * quad per visible glyph. Build walks the items in order, so the output keeps their drawing order.
 * Glyph quads point at bitmaps that mirror the font atlas pages; AddText asks for them while the
 * atlas may still be gaining glyphs, and Build fills them once at the end. The returned list
 * belongs to the painter and is cleared by the next Build.
 */
#include "engine/ui/ui_draw.h"

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"

namespace pel {

namespace {

Rect ToRect(const UiRect& r) { return {r.x, r.y, r.width, r.height}; }

FillMethod ToFill(Image::FillMethod m) {
  switch (m) {
    case Image::FillMethod::Horizontal: return FillMethod::Horizontal;
    case Image::FillMethod::Vertical: return FillMethod::Vertical;
    case Image::FillMethod::Radial360: return FillMethod::Radial360;
    case Image::FillMethod::None: break;
  }
  return FillMethod::None;
}

UiOverlayOp Scissor(UiOverlayOp::Kind kind, const UiRect& r = {}) {
  UiOverlayOp op;
  op.kind = kind;
  op.scissor = {r.x, r.y, r.width, r.height};
  return op;
}

}  // namespace

const std::vector<UiOverlayOp>& UiPainter::Build(const std::vector<UiDrawItem>& items) {
  ops_.clear();
  bool scissorOn = false;
  UiRect current;
  for (const UiDrawItem& item : items) {
    // One scissor per run of items with the same clip.
    if (scissorOn && (!item.clipped || !(item.clip == current))) {
      ops_.push_back(Scissor(UiOverlayOp::Kind::PopScissor));
      scissorOn = false;
    }
    // The old clip was popped above, so pushes never nest. Items clipped A, A, B give push A, pop,
    // push B, and a pop at the end.
    if (item.clipped && !scissorOn) {
      ops_.push_back(Scissor(UiOverlayOp::Kind::PushScissor, item.clip));
      scissorOn = true;
      current = item.clip;
    }
    if (item.kind == UiDrawItem::Kind::Image)
      AddImage(item);
    else
      AddText(item);
  }
  if (scissorOn) ops_.push_back(Scissor(UiOverlayOp::Kind::PopScissor));
  // Must follow the loop: a later label can add glyphs to a page that earlier quads already point
  // at.
  CopyChangedPages();
  return ops_;
}

void UiPainter::AddImage(const UiDrawItem& item) {
  const Image& img = *item.image;
  UiOverlayOp op;
  OverlayQuad& q = op.quad;
  q.rect = ToRect(item.rect);
  q.color = item.color;
  q.rotation = item.rotation;
  q.pivot = item.pivot;
  // The radius is in canvas units while the quad's rectangle is already final, so only the radius
  // is scaled here.
  q.cornerRadius = img.cornerRadius * item.scale;
  q.fill = ToFill(img.fillMethod);
  q.fillAmount = Clamp01(img.fillAmount);
  q.fillOrigin = img.fillOrigin;
  q.clockwise = img.fillClockwise;
  // With no sprite name or no resolver set, the quad keeps its default texture and uv.
  if (!img.sprite.empty() && sprites) {
    UiSpriteRef s = sprites(img.sprite);
    q.texture = s.texture;
    q.uv = s.uv;
  }
  ops_.push_back(op);
}

void UiPainter::AddText(const UiDrawItem& item) {
  const Label& label = *item.label;
  Font* font = label.GetFont();
  // Text whose font is not loaded adds no operations in this build.
  if (!font || !font->IsLoaded()) return;
  GlyphAtlas& atlas = font->Atlas();
  const auto& chars = label.Layout().Chars();
  for (int i = 0; i < static_cast<int>(chars.size()); ++i) {
    if (chars[i].blank) continue;
    const AtlasGlyph& glyph = atlas.Glyph(chars[i].glyph);
    CharQuad c;
    if (glyph.page < 0 || !label.Quad(i, glyph, c)) continue;
    // Label units are the element's units, from its rectangle's lower-left corner.
    float s = item.scale;
    UiOverlayOp op;
    OverlayQuad& q = op.quad;
    // With the rectangle's x at 100 and a scale of 0.5, a glyph from 20 to 60 starts at 110 and is
    // 20 wide.
    q.rect = {item.rect.x + c.left * s, item.rect.y + c.bottom * s, (c.right - c.left) * s, (c.top - c.bottom) * s};
    q.uv = {c.u0, c.v1, c.u1, c.v0};  // the quad's (u0, v0) is its top-left; the overlay's v0 is at the bottom
    q.color = c.color;
    // The glyph's own alpha is multiplied by the item's; quads that end up fully transparent are
    // dropped below.
    q.color.a *= item.alpha;
    q.texture = PageBitmap(atlas, glyph.page);
    q.textureKind = OverlayTexture::DistanceField;
    if (q.color.a > 0) ops_.push_back(op);
  }
}

// Finds the mirror by the atlas's address and adds an empty one the first time an atlas is seen.
UiPainter::AtlasMirror& UiPainter::MirrorOf(GlyphAtlas& atlas) {
  for (AtlasMirror& m : atlases_)
    if (m.atlas == &atlas) return m;
  atlases_.emplace_back();
  atlases_.back().atlas = &atlas;
  return atlases_.back();
}

const Bitmap* UiPainter::PageBitmap(GlyphAtlas& atlas, int page) {
  if (page < 0) return nullptr;
  AtlasMirror& m = MirrorOf(atlas);
  // Fills up to the requested index: asking for page 2 with one page present adds pages 1 and 2.
  // Each bitmap is allocated separately, so pointers already stored in quads stay valid as the
  // list grows.
  while (static_cast<int>(m.pages.size()) <= page) {
    m.pages.push_back(std::make_unique<Bitmap>());
    m.glyphCount = -1;  // a new page: copy at the end of this build
  }
  return m.pages[page].get();
}

void UiPainter::CopyChangedPages() {
  // New glyphs are the only change an atlas sees, so its glyph count tells
  // when to look; the pages are compared so that only changed ones upload.
  for (AtlasMirror& m : atlases_) {
    if (m.atlas->GlyphCount() == m.glyphCount) continue;
    m.glyphCount = m.atlas->GlyphCount();
    // Pages past the end of the mirror have not been asked for by a quad. When one is, PageBitmap
    // resets the count, so it gets copied even if no glyph was added since.
    for (int p = 0; p < m.atlas->PageCount() && p < static_cast<int>(m.pages.size()); ++p) {
      const AtlasPage& page = m.atlas->Page(p);
      Bitmap& b = *m.pages[p];
      if (b.width == page.width && b.height == page.height && b.channels == 1 && b.pixels == page.pixels) continue;
      b.width = page.width;
      b.height = page.height;
      b.channels = 1;
      b.pixels = page.pixels;
      // Marked only after size and pixels are replaced; an unchanged page is skipped above and
      // keeps its state.
      b.MarkChanged();
    }
  }
}

}  // namespace pel
