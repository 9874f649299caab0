// Drawing the interface with the renderer's overlay batch.
//
//   UiPainter painter;                          // one per front-end, kept
//   painter.sprites = [&](const std::string& name) { return UiSpriteRef{bank.Find(name)}; };
//   overlay.Begin(width, height);
//   SubmitUi(painter.Build(ui.DrawItems()), overlay);
//   renderer.DrawOverlay(overlay);
//
// Build turns draw items into overlay operations (quads with their fills,
// corners and rotations; a glyph quad per drawn character; scissors for
// clipped runs) and keeps the glyph atlases' pages mirrored in bitmaps the
// renderer can upload. SubmitUi is inline so that only the front-end that owns
// an overlay links the overlay's code.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/overlay.h"
#include "engine/ui/ui_draw_item.h"

namespace pel {

class GlyphAtlas;

struct UiSpriteRef {
  const Bitmap* texture = nullptr;  // null: the plain colour
  UvRect uv{0, 1, 1, 0};            // the default suits a bitmap stored top row first
};

struct UiOverlayOp {
  enum class Kind { Quad, PushScissor, PopScissor };
  Kind kind = Kind::Quad;
  OverlayQuad quad;  // Quad (glyphs too, with a distance-field texture)
  Rect scissor;      // PushScissor
};

class UiPainter {
 public:
  std::function<UiSpriteRef(const std::string& sprite)> sprites;

  const std::vector<UiOverlayOp>& Build(const std::vector<UiDrawItem>& items);
  const std::vector<UiOverlayOp>& ops() const { return ops_; }
  // The bitmap mirroring a page of an atlas (created on first use).
  const Bitmap* PageBitmap(GlyphAtlas& atlas, int page);

 private:
  struct AtlasMirror {
    GlyphAtlas* atlas = nullptr;
    int glyphCount = -1;  // the atlas's count at the last copy
    std::vector<std::unique_ptr<Bitmap>> pages;
  };
  void AddImage(const UiDrawItem& item);
  void AddText(const UiDrawItem& item);
  AtlasMirror& MirrorOf(GlyphAtlas& atlas);
  void CopyChangedPages();

  std::vector<UiOverlayOp> ops_;
  std::vector<AtlasMirror> atlases_;
};

inline void SubmitUi(const std::vector<UiOverlayOp>& ops, Overlay& overlay) {
  for (const UiOverlayOp& op : ops) {
    switch (op.kind) {
      case UiOverlayOp::Kind::Quad: overlay.AddQuad(op.quad); break;
      case UiOverlayOp::Kind::PushScissor: overlay.PushScissor(op.scissor); break;
      case UiOverlayOp::Kind::PopScissor: overlay.PopScissor(); break;
    }
  }
}

}  // namespace pel
