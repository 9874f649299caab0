/*
 * Collects a frame's 2D shapes into one vertex list, one index list and a list of commands that
 * each cover a run of indices. Begin empties everything and comes first in a frame. AddQuad cuts
 * the rect to its filled part, has StartCommand extend or open a command, then appends vertices
 * and indices and raises that command's index count. StartCommand must run before the indices are
 * appended, because it records where a new run begins. The scissor stack decides which shapes are
 * skipped and when commands split.
 */
#include "engine/gfx/overlay.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/gfx/batch_geometry.h"

namespace pel {

namespace {

// At most the centre, two border points and the four corners.
struct Polygon {
  Vec2 p[8];
  int n = 0;
  Polygon() = default;
  Polygon(std::initializer_list<Vec2> points) {
    for (Vec2 v : points) p[n++] = v;
  }
  void Add(Vec2 v) {
    if (n < 8) p[n++] = v;
  }
};

// The outline of the filled part of a w x h rect, in rect-local pixels, as a fan
// around its first point.
Polygon FillPolygon(const OverlayQuad& q, float w, float h) {
  float a = Clamp01(q.fillAmount);
  // A full radial fill takes this way too and needs only four points. An amount of zero returns no
  // points, which AddQuad takes as nothing to draw.
  if (q.fill == FillMethod::None || a >= 1.0f) return {{0, 0}, {w, 0}, {w, h}, {0, h}};
  if (a <= 0.0f) return {};
  if (q.fill == FillMethod::Horizontal) {
    // At a width of 200 and an amount of 0.25, origin 0 fills 0 to 50 and origin 1 fills 150 to
    // 200.
    float x0 = q.fillOrigin == 1 ? w * (1 - a) : 0, x1 = q.fillOrigin == 1 ? w : w * a;
    return {{x0, 0}, {x1, 0}, {x1, h}, {x0, h}};
  }
  if (q.fill == FillMethod::Vertical) {
    float y0 = q.fillOrigin == 1 ? h * (1 - a) : 0, y1 = q.fillOrigin == 1 ? h : h * a;
    return {{0, y0}, {w, y0}, {w, y1}, {0, y1}};
  }
  // Radial: the centre, the start ray's point on the border, the corners passed, the end ray's point.
  float hw = w * 0.5f, hh = h * 0.5f;
  if (hw <= 0 || hh <= 0) return {};
  static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  float start = kStart[std::clamp(q.fillOrigin, 0, 3)];
  float dirSign = q.clockwise ? -1.0f : 1.0f;
  float sweep = a * 360.0f;
  auto border = [&](float deg) {
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    float t = std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e9f, std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e9f);
    return Vec2{hw + c * t, hh + s * t};
  };
  float alpha = std::atan2(hh, hw) * kRad2Deg;
  const float corners[4] = {alpha, 180.0f - alpha, 180.0f + alpha, 360.0f - alpha};
  float passed[4];
  int count = 0;
  for (float c : corners) {
    // Angle from the start to the corner in the direction of the sweep; adding 720 keeps fmod's
    // input positive. On a square filled clockwise from the top, the corner at 45 degrees gives 45
    // and the one at 315 gives 135. At an amount of 0.75 the list comes out as 45, 225, 135, hence
    // the sort.
    float rel = std::fmod((c - start) * dirSign + 720.0f, 360.0f);
    // The margins leave out a corner that the start or end ray already hits, which would add the
    // same point twice.
    if (rel > 1e-4f && rel < sweep - 1e-4f) passed[count++] = rel;
  }
  for (int i = 1; i < count; ++i)  // at most four: in order by insertion
    for (int j = i; j > 0 && passed[j] < passed[j - 1]; --j) std::swap(passed[j], passed[j - 1]);
  // With the centre first, a fan covers the shape correctly even when the sweep passes 180 degrees
  // and the outline is no longer convex.
  Polygon poly{{hw, hh}, border(start)};
  for (int k = 0; k < count; ++k) poly.Add(border(start + passed[k] * dirSign));
  poly.Add(border(start + sweep * dirSign));
  return poly;
}

// Writes the result even when there is no overlap, with the missing extent set to zero. Rects that
// only touch count as not overlapping.
bool Intersect(const Rect& a, const Rect& b, Rect* out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  *out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return out->width > 0 && out->height > 0;
}

}  // namespace

void Overlay::Begin(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  scissors_.clear();
}

void Overlay::PushScissor(Rect rect) {
  Rect r = rect;
  // An empty overlap is pushed as well, so that each push still has its pop; ScissorEmpty then
  // makes the shapes inside it be skipped.
  if (!scissors_.empty()) Intersect(scissors_.back(), rect, &r);
  r.width = std::max(0.0f, r.width);
  r.height = std::max(0.0f, r.height);
  scissors_.push_back(r);
}

void Overlay::PopScissor() {
  if (!scissors_.empty()) scissors_.pop_back();
}

bool Overlay::ScissorEmpty() const {
  return !scissors_.empty() && (scissors_.back().width <= 0 || scissors_.back().height <= 0);
}

// Only the last command may be extended, since joining an earlier one would change the draw order.
void Overlay::StartCommand(const Bitmap* texture) {
  bool scissor = !scissors_.empty();
  Rect rect = scissor ? scissors_.back() : Rect{};
  if (!commands_.empty()) {
    OverlayCommand& last = commands_.back();
    bool sameClip = last.scissor == scissor && (!scissor || last.scissorRect == rect);
    bool textureFits = !texture || !last.texture || last.texture == texture;
    if (sameClip && textureFits) {
      // The mode is stored per vertex, so a run of plain shapes can take on a texture later and
      // stay in one command.
      if (texture) last.texture = texture;
      return;
    }
  }
  commands_.push_back({texture, scissor, rect, static_cast<uint32_t>(indices_.size()), 0});
}

void Overlay::AddQuad(const OverlayQuad& q) {
  float w = q.rect.width, h = q.rect.height;
  if (w <= 0 || h <= 0 || q.color.a <= 0 || ScissorEmpty()) return;
  Polygon poly = FillPolygon(q, w, h);
  if (poly.n < 3) return;
  // A texture that is not valid is treated as none, and the quad is drawn in its plain colour.
  const Bitmap* tex = q.texture && q.texture->Valid() ? q.texture : nullptr;
  StartCommand(tex);
  float mode = !tex ? 0.0f : q.textureKind == OverlayTexture::DistanceField ? 2.0f : 1.0f;
  float radius = Clamp(q.cornerRadius, 0.0f, std::min(w, h) * 0.5f);
  Vec2 pivot{q.rect.x + w * q.pivot.x, q.rect.y + h * q.pivot.y};
  float c = std::cos(q.rotation * kDeg2Rad), s = std::sin(q.rotation * kDeg2Rad);
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (int k = 0; k < poly.n; ++k) {
    Vec2 p = poly.p[k];
    Vec2 world{q.rect.x + p.x - pivot.x, q.rect.y + p.y - pivot.y};
    world = {pivot.x + world.x * c - world.y * s, pivot.y + world.x * s + world.y * c};
    // Texture coordinates follow the position in the whole rect, so a partial fill reveals part of
    // the image instead of squeezing it. The local position and half size below also refer to the
    // whole rect, which keeps the rounded corners in place.
    float fu = p.x / w, fv = p.y / h;
    vertices_.push_back({world.x, world.y, Lerp(q.uv.u0, q.uv.u1, fu), Lerp(q.uv.v0, q.uv.v1, fv), ToByte(q.color.r),
                         ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a), p.x - w * 0.5f, p.y - h * 0.5f,
                         w * 0.5f, h * 0.5f, radius, mode});
  }
  for (uint32_t k = 1; k + 1 < static_cast<uint32_t>(poly.n); ++k)
    indices_.insert(indices_.end(), {base, base + k, base + k + 1});
  // A fan of n points has n - 2 triangles: the largest radial fill, with 7 points, adds 15
  // indices.
  commands_.back().indexCount += static_cast<uint32_t>(poly.n - 2) * 3;
}

void Overlay::AddGlyph(Rect rect, UvRect uv, Color color, const Bitmap* atlas, bool distanceField) {
  OverlayQuad q;
  q.rect = rect;
  q.uv = uv;
  q.color = color;
  q.texture = atlas;
  q.textureKind = distanceField ? OverlayTexture::DistanceField : OverlayTexture::Image;
  AddQuad(q);
}

void Overlay::AddTriangles(const OverlayVertex* vertices, int count, const Bitmap* texture) {
  // Rounds down to whole triangles, so 8 vertices become 6.
  count -= count % 3;
  if (!vertices || count <= 0 || ScissorEmpty()) return;
  const Bitmap* tex = texture && texture->Valid() ? texture : nullptr;
  StartCommand(tex);
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  // The vertices are copied as they are, mode and local coordinates included. They must not come
  // from this overlay's own list, as insert does not allow a range from the vector it grows.
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  for (int k = 0; k < count; ++k) indices_.push_back(base + k);
  commands_.back().indexCount += count;
}

}  // namespace pel
