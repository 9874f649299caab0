// Signed distance fields from coverage bitmaps. A distance transform
// (Felzenszwalb and Huttenlocher) finds every texel's nearest texel with ink
// (and nearest texel with background); the anti-aliased coverage of that
// texel then places the outline within it. Far cheaper than measuring the
// distance to every outline edge from every texel, so packing a kanji on
// first use costs a fraction of a millisecond.
#pragma once
#include <vector>

namespace pel {

// coverage: width × height bytes, top row first, 255 inside. Distances are
// computed at that resolution and averaged down by `oversample` per axis.
// Output texels: onEdge on the outline, onEdge / padding less per output
// texel outwards, more inwards, clamped to 0..255. width and height must be
// multiples of oversample.
std::vector<unsigned char> DistanceField(const std::vector<unsigned char>& coverage, int width, int height,
                                         int oversample, int padding, unsigned char onEdge);

}  // namespace pel
