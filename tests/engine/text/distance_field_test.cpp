#include "engine/text/distance_field.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

// A vertical edge: columns left of `edge` inside, one optional half-covered
// column at the edge.
std::vector<unsigned char> Edge(int width, int height, int edge, bool halfColumn) {
  std::vector<unsigned char> c(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < edge; ++x) c[y * width + x] = 255;
    if (halfColumn) c[y * width + edge] = 128;
  }
  return c;
}

TEST(DistanceField, FallsLinearlyAcrossAnEdge) {
  // 128 on the outline, 32 per texel (padding 4).
  struct Case {
    int oversample;
    bool halfColumn;
    int column;
    int value;
  };
  const Case cases[] = {
      {1, false, 7, 144}, {1, false, 8, 112}, {1, false, 10, 48}, {1, false, 2, 255}, {1, false, 15, 0},
      {1, true, 8, 128},  {1, true, 9, 96},   {2, false, 3, 144}, {2, false, 4, 112}, {2, false, 6, 48},
  };
  for (const Case& c : cases) {
    const int width = 16, height = 8;
    auto field = DistanceField(Edge(width, height, 8, c.halfColumn), width, height, c.oversample, 4, 128);
    const int outWidth = width / c.oversample;
    ASSERT_EQ(field.size(), static_cast<size_t>(outWidth * (height / c.oversample)));
    EXPECT_NEAR(field[outWidth + c.column], c.value, 1)
        << "oversample " << c.oversample << " column " << c.column << (c.halfColumn ? " half" : "");
  }
}

TEST(DistanceField, MeasuresEuclideanDistanceAroundACorner) {
  // One inside texel at (0, 0); the texel at (3, 4) is 5 from its centre,
  // 4.5 from its edge as seen by the transform.
  std::vector<unsigned char> c(100, 0);
  c[0] = 255;
  auto field = DistanceField(c, 10, 10, 1, 10, 128);
  EXPECT_NEAR(field[4 * 10 + 3], 128 - 4.5 * 12.8, 1);
}

}  // namespace
}  // namespace pel
