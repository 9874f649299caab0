/*
 * Implements the larger rotation and matrix routines: conversions between quaternions, Euler
 * angles and axes, turning along an arc, and building, applying and inverting 4x4 matrices.
 * RotateTowards measures the turn with Angle and hands a fraction to Slerp, which builds a
 * SlerpPath for a single read. The rotation code expects unit quaternions. Degenerate input mostly
 * falls back to a fixed answer, such as identity, instead of dividing by zero.
 */
#include "engine/core/math.h"

namespace pel {

namespace {
// fmod keeps the sign of its input, so -30 stays -30 there and becomes 330 in the next step.
// Results within 1e-4 of a full turn snap to 0, so that an angle a rounding error below zero
// doesn't read as almost 360.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0;
  return a;
}
}  // namespace

Vec3 EulerAngles(Quat q) {
  // Rotation matrix of q = qy * qx * qz; element m12 = -sin(x).
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can carry the sine just past 1, where asin would give NaN.
  sinX = Clamp(sinX, -1.0f, 1.0f);
  float x, y, z;
  if (std::fabs(sinX) > 0.9999f) {
    // Gimbal lock: fold z into y.
    x = std::asin(sinX);
    // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis.
    // With z taken as 0 the matrix's first column is (cos y, 0, -sin y), so y is read from that
    // and carries both turns.
    y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    z = 0;
  } else {
    x = std::asin(sinX);
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-10f) return Quat::Identity();
  Vec3 r = Cross(up, f);
  // A zero up vector ends here too, since its cross product is also zero.
  if (r.SqrMagnitude() < 1e-10f) {
    // up parallel to forward: pick any perpendicular right axis.
    r = Cross(std::fabs(f.y) < 0.9f ? Vec3::Up() : Vec3::Right(), f);
  }
  r = r.Normalized();
  // f and r are perpendicular unit vectors, so u has unit length already.
  Vec3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch solves first for a component large enough to divide by. Here trace + 1 is 4w², so
  // s is 4w: identity has trace 3, s = 4 and w = 1. Otherwise the largest diagonal element picks
  // x, y or z.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

SlerpPath::SlerpPath(Quat a, Quat b) : a_(a), b_(b) {
  float d = Dot(a, b);
  // q and -q are the same rotation, so flipping one end picks the shorter way round.
  if (d < 0) {
    b_ = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close to 1 the sine nears zero and dividing by it would lose precision. angle_ and sine_ then
  // stay 0, so At must test nearly_ before using them.
  nearly_ = d > 0.9995f;
  if (!nearly_) {
    angle_ = std::acos(d);
    sine_ = std::sin(angle_);
  }
}

Quat SlerpPath::At(float t) const {
  t = Clamp01(t);
  const Quat& a = a_;
  const Quat& b = b_;
  if (nearly_) {
    Quat q{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
    return Normalize(q);
  }
  const float th = angle_, s = sine_;
  // The weights are 1 and 0 at t = 0 and swap by t = 1. Two unit ends give a unit result, so this
  // path needs no normalising.
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpPath(a, b).At(t); }

float Angle(Quat a, Quat b) {
  // The absolute value makes q and -q count as equal, and the cap keeps acos in its domain. The
  // dot product is the cosine of half the turn, hence the doubling below.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  // Angle returns exactly 0 for turns under about 0.16 degrees, so this test both prevents a
  // division by zero and lands exactly on the target. For a 90 degree turn and a limit of 30, the
  // fraction below is 1/3.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// The product applies b first, then this matrix.
Mat4 Mat4::operator*(const Mat4& b) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(row, k) * b.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
          At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
          At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  // A w next to zero is replaced by a tiny positive one, so the divide gives a very distant point
  // instead of dividing by zero.
  float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
  return {r.x / w, r.y / w, r.z / w};
}
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  // A weight of 0 leaves the translation column out, as a direction needs.
  Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
  return {r.x, r.y, r.z};
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  // Each column is a scaled axis after rotation, so a point is scaled, then rotated, then moved.
  Vec3 cx = q * Vec3{s.x, 0, 0}, cy = q * Vec3{0, s.y, 0}, cz = q * Vec3{0, 0, s.z};
  r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
  r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
  r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
  // A new Mat4 is the identity; its last 1 would otherwise be added to w.
  for (float& v : r.m) v = 0;
  r.At(0, 0) = t / aspect;
  r.At(1, 1) = t;
  // After the divide by w, near maps to -1 and far to 1. With n = 1 and f = 3 this row is 2z - 3:
  // z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
  r.At(2, 2) = (f + n) / (f - n);
  r.At(2, 3) = -2.0f * f * n / (f - n);
  r.At(3, 2) = 1.0f;  // w = view-space z (positive in front)
  return r;
}

Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
  // Starting from identity keeps the last row, so w stays 1. With l = 0 and rt = 800, x = 800 maps
  // to 2 - 1 = 1.
  Mat4 r;
  r.At(0, 0) = 2.0f / (rt - l);
  r.At(1, 1) = 2.0f / (t - b);
  r.At(2, 2) = 2.0f / (f - n);
  r.At(0, 3) = -(rt + l) / (rt - l);
  r.At(1, 3) = -(t + b) / (t - b);
  r.At(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // inv holds the transposed cofactors, so the determinant comes from reusing four of them.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix taken as singular yields identity, with no other sign to the caller. The limit is
  // absolute: a uniform scale of 1e-7 has determinant 1e-21 and falls under it.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace pel
