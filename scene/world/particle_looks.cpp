/*
 * Fills in the numbers for the particle effects. DustLook adjusts settings the caller already has
 * and leaves the fields it does not name alone. The effect looks start from OneShot and replace
 * the system's settings and children, so nothing set on them earlier survives. Where an effect has
 * layers with different timing or height, the extra ones are child systems with settings of their
 * own.
 */
#include "scene/world/particle_looks.h"

#include "scene/world/mesh_kit.h"
#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;

// Scale changes speed, size and radius but not rate or lifetime, so larger dust has the same
// number of particles. At 14 a second living up to 0.8 seconds, about 11 exist at once, well under
// the limit of 48.
void DustLook(pel::ParticleSettings& s, float scale) {
  s.rate = 14;
  s.lifetimeMin = 0.45f;
  s.lifetimeMax = 0.8f;
  s.speedMin = 0.3f * scale;
  s.speedMax = 0.7f * scale;
  s.direction = {0, 1, -0.7f};
  s.spreadDegrees = 35;
  s.sizeMin = 0.16f * scale;
  s.sizeMax = 0.28f * scale;
  s.sizeAtEnd = 2.2f;
  s.drag = 1.5f;
  s.radius = 0.1f * scale;
  s.maxParticles = 48;
  // Starting from zero alpha keeps new puffs from popping into view.
  s.colorOverLife = {{0, Alpha(pal::kDust, 0)}, {0.15f, Alpha(pal::kDust, 0.55f)}, {1, Alpha(pal::kDust, 0)}};
}

namespace {
// With the rate at 0, a system emits nothing until its caller adds a rate or bursts.
pel::ParticleSettings OneShot(float duration) {
  pel::ParticleSettings s;
  s.looping = false;
  s.duration = duration;
  s.rate = 0;
  return s;
}
}  // namespace

// Emits about 40 particles in one second. The last can live another 1.5, so the effect needs some
// 2.5 seconds to finish.
void EffectUpLook(pel::ParticleSystem& p) {
  pel::ParticleSettings s = OneShot(1.0f);
  s.rate = 40;
  s.lifetimeMin = 0.8f;
  s.lifetimeMax = 1.5f;
  s.speedMin = 1.2f;
  s.speedMax = 2.4f;
  s.spreadDegrees = 12;
  s.radius = 0.45f;
  s.sizeMin = 0.08f;
  s.sizeMax = 0.16f;
  s.sizeAtEnd = 0.3f;
  s.drag = 0.8f;
  s.colorOverLife = {{0, Alpha(pal::kGold, 0)}, {0.1f, pal::kGold}, {0.6f, pal::kSpark}, {1, Alpha(pal::kSpark, 0)}};
  p.settings = s;
  // A ring of light at the feet.
  pel::ParticleSystem ring;
  pel::ParticleSettings r = OneShot(0.2f);
  r.bursts = {{0, 24}};
  // Equal lifetimes and speeds make the 24 particles spread and fade together, which keeps the
  // ring's edge even.
  r.lifetimeMin = r.lifetimeMax = 0.7f;
  r.speedMin = r.speedMax = 1.6f;
  r.direction = {0, 1, 0};
  r.spreadDegrees = 88;
  r.sizeMin = r.sizeMax = 0.18f;
  r.sizeAtEnd = 0.4f;
  r.drag = 2.5f;
  r.colorOverLife = {{0, pal::kSpark}, {1, Alpha(pal::kGold, 0)}};
  ring.settings = r;
  ring.localPosition = {0, 0.1f, 0};
  // The list takes a copy, so the ring has to be complete by this point.
  p.children = {ring};
}

void EffectHitLook(pel::ParticleSystem& p) {
  // The copy stands at the animal's feet: the root only carries the two
  // bursts, lifted to the height of the blow.
  p.settings = OneShot(0.15f);
  pel::ParticleSystem sparks;
  pel::ParticleSettings s = OneShot(0.15f);
  s.bursts = {{0, 18}};
  s.lifetimeMin = 0.25f;
  s.lifetimeMax = 0.5f;
  s.speedMin = 3;
  s.speedMax = 6;
  s.spreadDegrees = 75;
  s.sizeMin = 0.1f;
  s.sizeMax = 0.2f;
  s.sizeAtEnd = 0.2f;
  s.drag = 3;
  s.gravity = {0, -6, 0};
  s.colorOverLife = {{0, pel::Color{1, 1, 1, 1}}, {0.3f, pal::kSpark}, {1, Alpha(pal::kEmber, 0)}};
  sparks.settings = s;
  sparks.localPosition = {0, 0.7f, 0};
  pel::ParticleSystem puff;
  // The puff is slower, larger and longer lived than the sparks, so dust lingers after they are
  // gone.
  pel::ParticleSettings d = OneShot(0.1f);
  d.bursts = {{0, 8}};
  d.lifetimeMin = 0.5f;
  d.lifetimeMax = 0.8f;
  d.speedMin = 0.6f;
  d.speedMax = 1.4f;
  d.spreadDegrees = 80;
  d.radius = 0.2f;
  d.sizeMin = 0.35f;
  d.sizeMax = 0.55f;
  d.sizeAtEnd = 2;
  d.drag = 2;
  d.colorOverLife = {{0, Alpha(pal::kDust, 0.7f)}, {1, Alpha(pal::kDust, 0)}};
  puff.settings = d;
  puff.localPosition = {0, 0.4f, 0};
  p.children = {sparks, puff};
}

void EffectBuildLook(pel::ParticleSystem& p) {
  pel::ParticleSettings d = OneShot(0.3f);
  // Two bursts make 40 puffs. The second, at 0.15 seconds, must stay within the duration of 0.3
  // because the system does not loop.
  d.bursts = {{0, 26}, {0.15f, 14}};
  d.lifetimeMin = 1.0f;
  d.lifetimeMax = 1.8f;
  d.speedMin = 1.5f;
  d.speedMax = 3.5f;
  d.direction = {0, 1, 0};
  d.spreadDegrees = 80;
  d.radius = 1.6f;
  d.sizeMin = 0.7f;
  d.sizeMax = 1.2f;
  d.sizeAtEnd = 2.4f;
  d.drag = 2.2f;
  d.colorOverLife = {{0, Alpha(pal::kDust, 0.8f)}, {0.5f, Alpha(pal::kDust, 0.45f)}, {1, Alpha(pal::kDust, 0)}};
  p.settings = d;
  pel::ParticleSystem sparks;
  // The sparks outlast the dust: the burst of 30 is followed by about 54 more over 1.2 seconds.
  // The last may live until 3.4 seconds, while the dust is gone by 1.95, so the sparks decide how
  // long a copy has to stay.
  pel::ParticleSettings s = OneShot(1.2f);
  s.rate = 45;
  s.bursts = {{0, 30}};
  s.lifetimeMin = 1.0f;
  s.lifetimeMax = 2.2f;
  s.speedMin = 3;
  s.speedMax = 6;
  s.spreadDegrees = 30;
  s.radius = 1.0f;
  s.sizeMin = 0.12f;
  s.sizeMax = 0.22f;
  s.sizeAtEnd = 0.5f;
  s.gravity = {0, -4, 0};
  s.drag = 0.6f;
  s.colorOverLife = {{0, pal::kGold}, {0.5f, pal::kSpark}, {1, Alpha(pal::kBanner, 0)}};
  sparks.settings = s;
  sparks.localPosition = {0, 0.5f, 0};
  p.children = {sparks};
}

}  // namespace scene
