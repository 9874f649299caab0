// Overlay: the 2D batch drawn over the scene for the interface and its text.
// Coordinates are pixels from the bottom left of the screen; the draw order is
// the order of the calls. Consecutive shapes with the same texture (untextured
// ones join any) and the same scissor rectangle share one draw call.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/bitmap.h"
#include "engine/gfx/draw_list.h"

namespace pel {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

enum class OverlayTexture {
  Image,          // RGBA, or a single channel read as alpha
  DistanceField,  // single channel, the edge at one half (glyphs)
};

struct OverlayQuad {
  Rect rect;
  Color color;
  const Bitmap* texture = nullptr;
  OverlayTexture textureKind = OverlayTexture::Image;
  UvRect uv;                   // v0 at the rect's bottom
  float cornerRadius = 0;      // pixels; rounds the rect's corners with a smooth edge
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;        // 0..1
  FillOrigin fillOrigin = 0;
  bool clockwise = true;       // radial fills
  float rotation = 0;          // degrees, counter-clockwise, around the pivot
  Vec2 pivot{0.5f, 0.5f};      // fraction of the rect
};

struct OverlayVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
  float localX, localY;  // pixels from the rect's centre, before rotation
  float halfW, halfH, radius;
  float mode;  // 0 colour, 1 image, 2 distance field
};

struct OverlayCommand {
  const Bitmap* texture = nullptr;
  bool scissor = false;
  Rect scissorRect;
  uint32_t firstIndex = 0, indexCount = 0;
};

class Overlay {
 public:
  // Starts a new frame for a screen of the given size.
  void Begin(int width, int height);
  void AddQuad(const OverlayQuad& quad);
  // A glyph from an atlas; distanceField picks the edge rule.
  void AddGlyph(Rect rect, UvRect uv, Color color, const Bitmap* atlas, bool distanceField = false);
  // Arbitrary triangles (three vertices each) with their own colours.
  void AddTriangles(const OverlayVertex* vertices, int count, const Bitmap* texture);
  // Later shapes are cut to the rectangle, inside any scissor already pushed.
  void PushScissor(Rect rect);
  void PopScissor();

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<OverlayVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<OverlayCommand>& Commands() const { return commands_; }

 private:
  void StartCommand(const Bitmap* texture);
  bool ScissorEmpty() const;

  int width_ = 0, height_ = 0;
  std::vector<OverlayVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<OverlayCommand> commands_;
  std::vector<Rect> scissors_;
};

}  // namespace pel
