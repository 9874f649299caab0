// MeshBuilder: low-poly shapes composed into one mesh with material slots.
//
//   MeshBuilder b;
//   b.SetSlot(0).SetColor(kBark).SetTransform(Mat4::TRS(...)).Cylinder(0.2f, 1.5f, 6);
//   b.SetSlot(1).SetColor(kLeaf).SetTransform(...).Icosphere(0.8f, 1);
//   Mesh tree = b.Build();
//
// Every shape lands in the current slot, with the current colour, through the
// current transform (mirroring transforms keep faces pointing outwards).
// Closed shapes are centred on the origin except the cone (base at y = 0, apex
// up); the disc and the plane lie at y = 0 facing up. Flat shapes give every
// face its own vertices and normal; smooth ones carry the surface normal.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/mesh.h"

namespace pel {

class MeshBuilder {
 public:
  MeshBuilder& SetSlot(int slot);
  MeshBuilder& SetColor(Color color);
  MeshBuilder& SetTransform(const Mat4& transform);
  // Per-face brightness variation (0..1) for a hand-made look; flat faces only.
  MeshBuilder& SetJitter(float amount, uint32_t seed = 1);

  // Single faces, corners clockwise seen from the front.
  void Triangle(Vec3 a, Vec3 b, Vec3 c);
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);

  void Box(Vec3 size);
  void RoundedBox(Vec3 size, float radius, int segments = 2, bool smooth = false);
  void Icosphere(float radius, int subdivisions = 1, bool smooth = false);
  void Cylinder(float radius, float height, int sides = 8, bool smooth = false);
  void Cone(float radius, float height, int sides = 8);
  // height is the whole length, caps included.
  void Capsule(float radius, float height, int sides = 8, int rings = 2, bool smooth = true);
  void Disc(float radius, int sides = 16);
  // A grid of size.x by size.y on the xz plane; heights from smooth noise of the given amplitude.
  void Plane(Vec2 size, int cellsX, int cellsZ, float heightNoise = 0.0f, uint32_t seed = 1);
  // A surface of revolution around y: profile points (radius, y) from bottom to top.
  // An end with a radius above zero is closed by a flat cap.
  void Lathe(const std::vector<Vec2>& profile, int sides, bool smooth);
  // Another mesh's submeshes go to slot (its index + slotOffset), through the current transform.
  void Append(const Mesh& mesh, int slotOffset = 0);

  Mesh Build() const;
  const Mat4& Transform() const { return transform_; }

  // The unit icosphere's faces, clockwise seen from outside.
  struct Face {
    Vec3 a, b, c;
  };
  // Made once per level and kept: a world's trees and rocks ask for the same ones thousands of times.
  static const std::vector<Face>& IcosphereFaces(int subdivisions);
  // Smooth value noise in [-1, 1]; period about one unit.
  static float Noise(float x, float y, uint32_t seed);
  // Height of Plane()'s surface at local (x, z) for the same amplitude and seed.
  static float PlaneHeight(float x, float z, float amplitude, uint32_t seed);

 private:
  void FlatTriangle(Vec3 a, Vec3 b, Vec3 c);
  void SmoothTriangle(Vec3 a, Vec3 na, Vec3 b, Vec3 nb, Vec3 c, Vec3 nc);
  // Emits a triangle or quad with its front turned to `outward` (local space).
  void FacingTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward);
  void Push(Vec3 pa, Vec3 na, Vec3 pb, Vec3 nb, Vec3 pc, Vec3 nc, Color color);
  std::vector<uint32_t>& Indices();
  Vec3 TransformNormal(Vec3 n) const;

  Mesh mesh_;
  int slot_ = 0;
  Color color_;
  Mat4 transform_;
  Mat4 normalMatrix_;
  bool mirrored_ = false;
  float jitter_ = 0;
  uint32_t jitterSeed_ = 1;
  uint32_t faceCounter_ = 0;
};

}  // namespace pel
