#include "engine/text/distance_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pel {

namespace {

constexpr double kFar = 1e20;

// For every texel, the row and column of the nearest seed texel; row -1 when
// there is none. Columns first by two scans (row by row, so that memory is
// read in order), then rows by the lower envelope of parabolas over the
// columns' squared distances. A row whose columns hold no seed at all has
// none to find.
struct Nearest {
  std::vector<int> row, column;
};

Nearest NearestSeeds(const std::vector<uint8_t>& seed, int width, int height) {
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<int> seedRow(count);  // nearest seed in the same column
  std::vector<int> last(static_cast<size_t>(width), -1);
  for (int y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      if (seed[row + x]) last[x] = y;
      seedRow[row + x] = last[x];
    }
  }
  std::fill(last.begin(), last.end(), -1);
  std::vector<uint8_t> rowHasSeed(static_cast<size_t>(height), 0);
  for (int y = height - 1; y >= 0; --y) {
    const size_t row = static_cast<size_t>(y) * width;
    uint8_t any = 0;
    for (int x = 0; x < width; ++x) {
      const size_t i = row + x;
      if (seed[i]) last[x] = y;
      // A tie keeps the seed above, as the downward scan found it first.
      if (last[x] >= 0 && (seedRow[i] < 0 || last[x] - y < y - seedRow[i])) seedRow[i] = last[x];
      any |= seedRow[i] >= 0;
    }
    rowHasSeed[y] = any;
  }

  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  Nearest nearest{std::vector<int>(count, -1), std::vector<int>(count, 0)};
  std::vector<double> f(width), z(width + 1);
  std::vector<int> v(width);
  for (int y = 0; y < height; ++y) {
    if (!rowHasSeed[y]) continue;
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
      if (r >= 0) {
        nearest.row[row + x] = r;
        nearest.column[row + x] = column;
      }
    }
  }
  return nearest;
}

}  // namespace

std::vector<unsigned char> DistanceField(const std::vector<unsigned char>& coverage, int width, int height,
                                         int oversample, int padding, unsigned char onEdge) {
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<uint8_t> ink(count), background(count);
  for (size_t i = 0; i < count; ++i) {
    ink[i] = coverage[i] > 0;
    background[i] = coverage[i] < 255;
  }
  const Nearest nearestInk = NearestSeeds(ink, width, height);
  const Nearest nearestBackground = NearestSeeds(background, width, height);

  // Signed distance to the outline in texels, outside > 0. A texel with
  // coverage a has the outline (a − 0.5) beyond its centre on the ink side.
  auto distance = [&](int x, int y) -> double {
    const size_t i = static_cast<size_t>(y) * width + x;
    double a = coverage[i] / 255.0;
    if (coverage[i] > 0 && coverage[i] < 255) return 0.5 - a;
    const bool outside = coverage[i] == 0;
    const Nearest& n = outside ? nearestInk : nearestBackground;
    const int sy = n.row[i];
    if (sy < 0) return outside ? kFar : -kFar;
    const int sx = n.column[i];
    double dx = double(sx) - double(x), dy = double(sy) - double(y);
    double as = coverage[static_cast<size_t>(sy) * width + sx] / 255.0;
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
          sum += std::clamp(distance(x * oversample + dx, y * oversample + dy), -1e6, 1e6);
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
