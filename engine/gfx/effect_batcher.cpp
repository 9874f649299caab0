/*
 * Turns a draw list into world-space quads for one camera, split over three geometries: shadows,
 * depth-tested effects and on-top sprites. Build empties all three and refills them in a fixed
 * order. Each Add method works out four corners and hands them to AddQuad with a shape code, a
 * byte parameter and an optional texture.
 */
#include "engine/gfx/effect_batcher.h"

#include <cmath>

namespace pel {

namespace {
const float kFullUv[4] = {0, 0, 1, 1};
// Lifts flat quads off the ground so they do not flicker against it.
constexpr float kGroundLift = 0.02f;
}  // namespace

void EffectBatcher::Build(const DrawList& list, const Camera& camera, const std::vector<ContactShadow>& extra) {
  shadows_.Clear();
  effects_.Clear();
  onTop_.Clear();
  for (const auto& s : list.Shadows()) AddShadow(s, list.environment, camera);
  for (const auto& s : extra) AddShadow(s, list.environment, camera);
  // Ground-facing sprites under the lines and particles; camera-facing ones after.
  for (const auto& s : list.Sprites())
    if (s.facing == SpriteFacing::Up) AddSprite(s, camera);
  for (const auto& l : list.Lines()) AddLine(l, list, camera);
  for (const ParticleSystem* p : list.ParticleSystems())
    if (p) AddParticles(*p, camera);
  for (const auto& s : list.Sprites())
    if (s.facing == SpriteFacing::Camera) AddSprite(s, camera);
}

void EffectBatcher::AddShadow(const ContactShadow& s, const Environment& env, const Camera& camera) {
  Vec3 p = s.position + Vec3{0, kGroundLift, 0};
  float r = s.radius;
  // Fogged like the ground under it, so far shadows do not stand out of the haze.
  float span = std::max(env.fogEnd - env.fogStart, 1e-3f);
  // The floor on span keeps this division valid when fogEnd is not beyond fogStart.
  float f = Clamp01((Distance(p, camera.position) - env.fogStart) / span);
  // One minus a smoothstep of the fog fraction: with fog from 30 to 90 and a shadow 60 away, f is
  // 0.5, the curve gives 0.5 and half the strength is left. From fogEnd on nothing is left and the
  // quad is skipped.
  float strength = s.strength * (1.0f - f * f * (3.0f - 2.0f * f));
  if (strength <= 0.0f) return;
  const Vec3 c[4] = {p + Vec3{-r, 0, -r}, p + Vec3{r, 0, -r}, p + Vec3{r, 0, r}, p + Vec3{-r, 0, r}};
  shadows_.AddQuad(c, kFullUv, env.shadowColor, kFxShadow, ToByte(strength), false, nullptr);
}

void EffectBatcher::AddSprite(const Sprite& s, const Camera& camera) {
  Vec3 right, up;
  if (s.facing == SpriteFacing::Up) {
    Quat q = AngleAxis(s.angle, Vec3::Up());
    right = q * Vec3::Right();
    up = q * Vec3::Forward();
  } else {
    // The roll happens in the camera's own axes first, then the camera's rotation carries it into
    // the world.
    Quat q = camera.rotation * AngleAxis(s.angle, Vec3::Forward());
    right = q * Vec3::Right();
    up = q * Vec3::Up();
  }
  right = right * (s.size.x * 0.5f);
  up = up * (s.size.y * 0.5f);
  // Ground sprites rise 0.03 against the shadows' 0.02, so the two do not share a plane at equal
  // ground height.
  Vec3 p = s.position + (s.facing == SpriteFacing::Up ? Vec3{0, kGroundLift * 1.5f, 0} : Vec3{});
  const Vec3 c[4] = {p - right - up, p + right - up, p + right + up, p - right + up};
  FxShape shape = kFxSolid;
  uint8_t param = 0;
  if (s.shape == SpriteShape::Disc) shape = kFxDisc;
  if (s.shape == SpriteShape::Ring || s.shape == SpriteShape::Cross) {
    shape = s.shape == SpriteShape::Ring ? kFxRing : kFxCross;
    param = ToByte(s.strokeWidth);
  }
  const Bitmap* tex = s.texture && s.texture->Valid() ? s.texture : nullptr;
  // Only the plain quad switches to the textured shape; disc, ring and cross keep their own code.
  if (tex && shape == kFxSolid) shape = kFxTextured;
  const float uv[4] = {s.uv.u0, s.uv.v0, s.uv.u1, s.uv.v1};
  (s.onTop ? onTop_ : effects_).AddQuad(c, tex ? uv : kFullUv, s.color, shape, param, false, tex);
}

void EffectBatcher::AddLine(const LineDraw& l, const DrawList& list, const Camera& camera) {
  const Vec3* pts = list.Points().data() + l.firstPoint;
  int n = static_cast<int>(l.pointCount);
  if (n < 2) return;
  float total = 0;
  for (int i = 1; i < n; ++i) total += Distance(pts[i - 1], pts[i]);
  // Guards the divisions by total below, for a line whose points all coincide.
  if (total <= 1e-6f) return;
  // The sideways offset at each point, shared by the segments that meet there.
  auto side = [&](int i) {
    // The tangent spans both neighbours, clamped at the ends: of three points, the middle one uses
    // 0 and 2, the first 0 and 1.
    Vec3 t = (pts[std::min(i + 1, n - 1)] - pts[std::max(i - 1, 0)]).Normalized();
    Vec3 across = l.alignment == LineAlignment::Up ? Cross(Vec3::Up(), t) : Cross(t, pts[i] - camera.position);
    across = across.Normalized();
    // A unit vector has squared length 1, so less than half means the cross product vanished, as
    // when a view-aligned line runs straight at the camera.
    if (across.SqrMagnitude() < 0.5f) across = camera.Right();
    return across * (l.width * 0.5f);
  };
  auto colorAt = [&](float f) {
    return Color{Lerp(l.startColor.r, l.endColor.r, f), Lerp(l.startColor.g, l.endColor.g, f),
                 Lerp(l.startColor.b, l.endColor.b, f), Lerp(l.startColor.a, l.endColor.a, f)};
  };
  float along = 0;
  Vec3 s0 = side(0);
  for (int i = 1; i < n; ++i) {
    float next = along + Distance(pts[i - 1], pts[i]);
    Vec3 s1 = side(i);
    const Vec3 c[4] = {pts[i - 1] - s0, pts[i - 1] + s0, pts[i] + s1, pts[i] - s1};
    // Colours follow distance, not point index: segments 1 and 3 units long meet at a quarter of
    // the blend.
    Color a = colorAt(along / total), b = colorAt(next / total);
    const Color cols[4] = {a, a, b, b};
    effects_.AddQuad(c, kFullUv, cols, kFxSolid, 0, false, nullptr);
    along = next;
    // The next segment starts on the corners where this one ended, so bends show no gap.
    s0 = s1;
  }
}

void EffectBatcher::AddParticles(const ParticleSystem& p, const Camera& camera) {
  Vec3 right = camera.Right(), up = camera.Up();
  for (const Particle& q : p.Particles()) {
    float h = p.SizeAt(q) * 0.5f;
    if (h <= 0) continue;
    Vec3 r = right * h, u = up * h;
    const Vec3 c[4] = {q.position - r - u, q.position + r - u, q.position + r + u, q.position - r + u};
    effects_.AddQuad(c, kFullUv, p.ColorAt(Clamp01(q.age / q.lifetime)), kFxDisc, 0, true, nullptr);
  }
  // Recursion reaches nested systems, each parent's quads going in before its children's.
  for (const auto& child : p.children) AddParticles(child, camera);
}

}  // namespace pel
