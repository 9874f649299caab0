// Vectors, quaternions and matrices. Left-handed, y up, z forward, angles in degrees.
#pragma once
#include <algorithm>
#include <cmath>

namespace pel {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  bool operator==(const Vec2&) const = default;
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const Vec3&) const = default;
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vec3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vec3{};
  }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDelta) {
  Vec3 d = to - from;
  float m = d.Magnitude();
  if (m <= maxDelta || m < 1e-6f) return to;
  return from + d / m * maxDelta;
}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vec4&) const = default;
};

// Colour, linear 0..1 per channel.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static constexpr Color Rgb(unsigned hex, float a = 1.0f) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, a};
  }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  bool operator==(const Quat&) const = default;
};

// The plain 4-component product.
inline float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Quat Normalize(Quat q) {
  float m = std::sqrt(Dot(q, q));
  if (m < 1e-8f) return Quat::Identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}
inline Quat AngleAxis(float degrees, Vec3 axis) {
  Vec3 a = axis.Normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}
// Sine and cosine of half an angle in degrees, as a rotation about one axis
// takes them; no sine for an angle of zero (whose sign it keeps).
inline void HalfAngleSinCos(float degrees, float& s, float& c) {
  float h = degrees * kDeg2Rad * 0.5f;
  if (h == 0) {
    s = h;
    c = 1;
  } else {
    s = std::sin(h);
    c = std::cos(h);
  }
}

// Applies z, then x, then y: q = qy * qx * qz.
// Written out: the products that are not zero, in the order the three
// quaternion products take them, and no sine for an angle of zero.
inline Quat Euler(float x, float y, float z) {
  float sx, cx, sy, cy, sz, cz;
  HalfAngleSinCos(x, sx, cx);
  HalfAngleSinCos(y, sy, cy);
  HalfAngleSinCos(z, sz, cz);
  // qy * qx
  float ax = cy * sx, ay = sy * cx, az = -(sy * sx), aw = cy * cx;
  // ... * qz
  return {ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
}
inline Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
// Euler angles in [0, 360) that Euler() maps back to q.
Vec3 EulerAngles(Quat q);
// Rotation whose z axis points along forward and y axis towards up; zero forward gives identity.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
// Spherical interpolation along the short arc, t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
// The arc of Slerp(a, b, t) from a to b, with what depends on the two ends
// alone (the side, the angle and its sine) worked out once: At(t) is
// Slerp(a, b, t) bit for bit, for a turn that is read at many fractions.
class SlerpPath {
 public:
  SlerpPath(Quat a, Quat b);
  Quat At(float t) const;

 private:
  Quat a_, b_;                  // b_ on a's side of the sphere
  bool nearly_;                 // so close that a normalised straight line stands in for the arc
  float angle_ = 0, sine_ = 0;  // radians between the two, and its sine
};
float Angle(Quat a, Quat b);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// Column-major 4x4 matrix, as GL expects: m[col * 4 + row].
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& b) const;
  Vec3 MultiplyPoint(Vec3 p) const;   // with the perspective divide
  // The product with (p, 1), the last row left out: the weight of 1 adds
  // the last column as it stands.
  Vec3 MultiplyPoint3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 MultiplyVector(Vec3 v) const;
  Vec4 operator*(Vec4 v) const;
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Left-handed view space looking down +z; depth to GL clip range [-1, 1].
  static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  Mat4 Inverse() const;
};

}  // namespace pel
