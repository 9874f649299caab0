#include "engine/physics/ground_push.h"

#include <cmath>

namespace pel {

namespace {

float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

// An outline seen from above: a rounded segment or an oriented rectangle.
struct Outline {
  bool rect = false;
  Vec2 s0, s1;  // rounded segment
  float radius = 0;
  Vec2 c, u, v;  // rectangle centre and unit axes
  float hu = 0, hv = 0;
};

Outline OutlineOf(const WorldShape& s) {
  Outline o;
  if (s.kind != ColliderShape::Box) {
    o.s0 = Flat(s.p0);
    o.s1 = Flat(s.p1);
    o.radius = s.radius;
    return o;
  }
  o.rect = true;
  o.c = Flat(s.center);
  // The first box axis seen from above sets the rectangle's turn; a box
  // standing on its end falls back to its third axis.
  Vec2 u = Flat(s.axes[0]);
  if (u.SqrMagnitude() < 1e-6f) u = Flat(s.axes[2]);
  if (u.SqrMagnitude() < 1e-6f) u = {1, 0};
  o.u = u / u.Magnitude();
  o.v = {-o.u.y, o.u.x};
  const float h[3] = {s.half.x, s.half.y, s.half.z};
  for (int i = 0; i < 3; ++i) {
    Vec2 a = Flat(s.axes[i]);
    o.hu += std::fabs(Dot2(a, o.u)) * h[i];
    o.hv += std::fabs(Dot2(a, o.v)) * h[i];
  }
  return o;
}

// Signed distance from p to the rectangle (negative inside).
float SignedDistance(Vec2 p, const Outline& r, Vec2* outward) {
  Vec2 d = p - r.c;
  float du = Dot2(d, r.u), dv = Dot2(d, r.v);
  float qu = std::fabs(du) - r.hu, qv = std::fabs(dv) - r.hv;
  if (qu > 0 || qv > 0) {
    Vec2 q{std::max(qu, 0.0f), std::max(qv, 0.0f)};
    Vec2 n = r.u * (du < 0 ? -q.x : q.x) + r.v * (dv < 0 ? -q.y : q.y);
    float len = n.Magnitude();
    if (outward) *outward = len > 1e-9f ? n / len : r.u;
    return len;
  }
  // Inside: out through the nearest edge.
  if (outward) *outward = qu > qv ? r.u * (du < 0 ? -1.0f : 1.0f) : r.v * (dv < 0 ? -1.0f : 1.0f);
  return std::max(qu, qv);
}

bool RoundOutOfRect(const Outline& round, const Outline& rect, Vec2* push) {
  // The signed distance is convex along the segment: a golden-section search
  // finds the segment point that reaches deepest.
  auto f = [&](float t) { return SignedDistance(round.s0 + (round.s1 - round.s0) * t, rect, nullptr); };
  float best = 0;
  if ((round.s1 - round.s0).SqrMagnitude() > 1e-12f) {
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0, hi = 1;
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
      float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
      if (f(x1) <= f(x2))
        hi = x2;
      else
        lo = x1;
    }
    best = (lo + hi) * 0.5f;
    if (f(0) < f(best)) best = 0;
    if (f(1) < f(best)) best = 1;
  }
  Vec2 n;
  float sd = SignedDistance(round.s0 + (round.s1 - round.s0) * best, rect, &n);
  if (sd >= round.radius) return false;
  *push = n * (round.radius - sd);
  return true;
}

bool RoundOutOfRound(const Outline& a, const Outline& b, Vec2* push) {
  Vec3 c1, c2;
  ClosestPointsOfSegments({a.s0.x, 0, a.s0.y}, {a.s1.x, 0, a.s1.y}, {b.s0.x, 0, b.s0.y}, {b.s1.x, 0, b.s1.y}, &c1, &c2);
  Vec2 d = Flat(c1 - c2);
  float dist = d.Magnitude();
  float r = a.radius + b.radius;
  if (dist >= r) return false;
  Vec2 n = dist > 1e-6f ? d / dist : Vec2{1, 0};  // on top of each other: apart along x
  *push = n * (r - dist);
  return true;
}

bool RectOutOfRect(const Outline& a, const Outline& b, Vec2* push) {
  const Vec2 axes[4] = {a.u, a.v, b.u, b.v};
  Vec2 d = a.c - b.c;
  float bestDepth = 1e30f;
  Vec2 bestAxis;
  for (const Vec2& ax : axes) {
    float ra = a.hu * std::fabs(Dot2(a.u, ax)) + a.hv * std::fabs(Dot2(a.v, ax));
    float rb = b.hu * std::fabs(Dot2(b.u, ax)) + b.hv * std::fabs(Dot2(b.v, ax));
    float dist = Dot2(d, ax);
    float depth = ra + rb - std::fabs(dist);
    if (depth <= 0) return false;
    if (depth < bestDepth) {
      bestDepth = depth;
      bestAxis = dist < 0 ? ax * -1.0f : ax;
    }
  }
  *push = bestAxis * bestDepth;
  return true;
}

}  // namespace

bool GroundSeparation(const WorldShape& a, const WorldShape& b, Vec2* push) {
  if (a.bounds.min.y > b.bounds.max.y || b.bounds.min.y > a.bounds.max.y) return false;
  Outline oa = OutlineOf(a), ob = OutlineOf(b);
  if (oa.rect && ob.rect) return RectOutOfRect(oa, ob, push);
  if (!oa.rect && !ob.rect) return RoundOutOfRound(oa, ob, push);
  if (!oa.rect) return RoundOutOfRect(oa, ob, push);
  if (!RoundOutOfRect(ob, oa, push)) return false;
  *push = *push * -1.0f;
  return true;
}

}  // namespace pel
