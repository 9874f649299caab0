#include "engine/text/distance_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pel {

namespace {

constexpr double kFar = 1e20;

// For every texel, the index of the nearest seed texel, or -1 when there is
// none. Columns first by two scans, then rows by the lower envelope of
// parabolas over the columns' squared distances.
std::vector<int> NearestSeeds(const std::vector<bool>& seed, int width, int height) {
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<int> seedRow(count, -1);  // nearest seed in the same column
  for (int x = 0; x < width; ++x) {
    int last = -1;
    for (int y = 0; y < height; ++y) {
      if (seed[static_cast<size_t>(y) * width + x]) last = y;
      seedRow[static_cast<size_t>(y) * width + x] = last;
    }
    last = -1;
    for (int y = height - 1; y >= 0; --y) {
      size_t i = static_cast<size_t>(y) * width + x;
      if (seed[i]) last = y;
      if (last >= 0 && (seedRow[i] < 0 || last - y < y - seedRow[i])) seedRow[i] = last;
    }
  }

  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<int> nearest(count, -1);
  std::vector<double> f(width), z(width + 1);
  std::vector<int> v(width);
  for (int y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      int r = seedRow[row + x];
      f[x] = r < 0 ? kFar : double(r - y) * (r - y);
    }
    int k = 0;
    v[0] = 0;
    z[0] = -kInfinity;
    z[1] = kInfinity;
    for (int q = 1; q < width; ++q) {
      auto meet = [&](int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p)); };
      double s = meet(v[k]);
      while (s <= z[k]) s = meet(v[--k]);
      ++k;
      v[k] = q;
      z[k] = s;
      z[k + 1] = kInfinity;
    }
    k = 0;
    for (int x = 0; x < width; ++x) {
      while (z[k + 1] < x) ++k;
      int column = v[k];
      int r = seedRow[row + column];
      if (r >= 0) nearest[row + x] = r * width + column;
    }
  }
  return nearest;
}

}  // namespace

std::vector<unsigned char> DistanceField(const std::vector<unsigned char>& coverage, int width, int height,
                                         int oversample, int padding, unsigned char onEdge) {
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<bool> ink(count), background(count);
  for (size_t i = 0; i < count; ++i) {
    ink[i] = coverage[i] > 0;
    background[i] = coverage[i] < 255;
  }
  const std::vector<int> nearestInk = NearestSeeds(ink, width, height);
  const std::vector<int> nearestBackground = NearestSeeds(background, width, height);

  // Signed distance to the outline in texels, outside > 0. A texel with
  // coverage a has the outline (a − 0.5) beyond its centre on the ink side.
  auto distance = [&](size_t i) -> double {
    double a = coverage[i] / 255.0;
    if (coverage[i] > 0 && coverage[i] < 255) return 0.5 - a;
    const bool outside = coverage[i] == 0;
    int s = outside ? nearestInk[i] : nearestBackground[i];
    if (s < 0) return outside ? kFar : -kFar;
    double dx = double(s % width) - double(i % width), dy = double(s / width) - double(i / width);
    double as = coverage[s] / 255.0;
    double d = std::sqrt(dx * dx + dy * dy) - (outside ? as - 0.5 : 0.5 - as);
    return outside ? d : -d;
  };

  const int outW = width / oversample, outH = height / oversample;
  const double perTexel = static_cast<double>(onEdge) / padding;
  std::vector<unsigned char> out(static_cast<size_t>(outW) * outH);
  for (int y = 0; y < outH; ++y) {
    for (int x = 0; x < outW; ++x) {
      double sum = 0;
      for (int dy = 0; dy < oversample; ++dy) {
        for (int dx = 0; dx < oversample; ++dx) {
          sum += std::clamp(distance(static_cast<size_t>(y * oversample + dy) * width + x * oversample + dx),
                            -1e6, 1e6);
        }
      }
      double texels = sum / (oversample * oversample) / oversample;
      double value = onEdge - texels * perTexel;
      out[static_cast<size_t>(y) * outW + x] =
          static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
    }
  }
  return out;
}

}  // namespace pel
