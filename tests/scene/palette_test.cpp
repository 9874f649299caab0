// The temperaments and the ranks must stay apart for every eye: each pair of
// looks is compared as people with each common colour-vision deficiency see
// it (Machado, Oliveira and Fernandes's full-severity simulations), in CIELAB.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/world/world_palette.h"

namespace scene {
namespace {

using pel::Color;

struct Vision {
  const char* name;
  float m[3][3];  // on linear RGB
};
constexpr Vision kVisions[] = {
    {"typical", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia", {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}},
    {"deuteranopia", {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.01182f, 0.04294f, 0.968881f}}},
    {"tritanopia", {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.3039f}}},
};

struct Lab {
  float l, a, b;
};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float F(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }

Lab Seen(Color c, const Vision& v) {
  float in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)}, s[3];
  for (int i = 0; i < 3; ++i) s[i] = pel::Clamp01(v.m[i][0] * in[0] + v.m[i][1] * in[1] + v.m[i][2] * in[2]);
  float x = (0.4124f * s[0] + 0.3576f * s[1] + 0.1805f * s[2]) / 0.95047f;
  float y = 0.2126f * s[0] + 0.7152f * s[1] + 0.0722f * s[2];
  float z = (0.0193f * s[0] + 0.1192f * s[1] + 0.9505f * s[2]) / 1.08883f;
  return {116 * F(y) - 16, 500 * (F(x) - F(y)), 200 * (F(y) - F(z))};
}
float Difference(Lab p, Lab q) { return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b)); }

// Clearly different at a glance: well above the few units that count as "close".
constexpr float kApart = 20;
// With no colour at all, one of hair and skin still differs this much in lightness.
constexpr float kLighterOrDarker = 12;

TEST(PaletteTest, TemperamentsDifferInHairOrSkinForEveryEye) {
  for (const Vision& v : kVisions)
    for (int i = 0; i < 5; ++i)
      for (int j = i + 1; j < 5; ++j) {
        float hair = Difference(Seen(palette::kHair[i], v), Seen(palette::kHair[j], v));
        float skin = Difference(Seen(palette::kSkin[i], v), Seen(palette::kSkin[j], v));
        EXPECT_GT(std::max(hair, skin), kApart) << v.name << ": temperaments " << i << " and " << j;
      }
  const Vision& typical = kVisions[0];
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) {
      float hair = std::fabs(Seen(palette::kHair[i], typical).l - Seen(palette::kHair[j], typical).l);
      float skin = std::fabs(Seen(palette::kSkin[i], typical).l - Seen(palette::kSkin[j], typical).l);
      EXPECT_GT(std::max(hair, skin), kLighterOrDarker) << "in grey: temperaments " << i << " and " << j;
    }
}

TEST(PaletteTest, RankShirtsDifferForEveryEye) {
  for (const Vision& v : kVisions)
    for (int i = 0; i < 5; ++i)
      for (int j = i + 1; j < 5; ++j)
        EXPECT_GT(Difference(Seen(palette::kShirt[i], v), Seen(palette::kShirt[j], v)), kApart)
            << v.name << ": ranks " << i << " and " << j;
}

}  // namespace
}  // namespace scene
