/*
 * Feeds a ribbon's points to the draw list. AddTo() passes an even-width ribbon on whole, and cuts
 * a tapering one into two-point pieces because AddLine takes a single width per call.
 */
#include "engine/gfx/components/line_renderer.h"

#include <algorithm>

namespace pel {

namespace {
Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

void LineRenderer::AddTo(DrawList& list) const {
  int n = positionCount();
  // Fewer than two points make no segment, and the division by n - 1 below relies on this check.
  if (!enabled || n < 2) return;
  auto at = [&](int i) { return positions[static_cast<size_t>(i)] + offset; };
  if (startWidth == endWidth) {
    if (offset == Vec3{}) {
      list.AddLine(positions.data(), n, startWidth * widthMultiplier, startColor, endColor, alignment);
      return;
    }
    lifted_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) lifted_[static_cast<size_t>(i)] = at(i);
    list.AddLine(lifted_.data(), n, startWidth * widthMultiplier, startColor, endColor, alignment);
    return;
  }
  for (int i = 0; i + 1 < n; ++i) {
    float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
    // The width is taken at the segment's middle, the colours at its two ends, so colour runs on
    // unbroken across pieces. Three points from 0.1 to 0.3 give widths 0.15 and 0.25.
    float width = Lerp(startWidth, endWidth, (t0 + t1) * 0.5f) * widthMultiplier;
    Vec3 piece[2] = {at(i), at(i + 1)};
    list.AddLine(piece, 2, width, Mix(startColor, endColor, t0), Mix(startColor, endColor, t1), alignment);
  }
}

}  // namespace pel
