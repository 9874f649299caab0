// Scenery pieces drawn into a MeshBuilder at its current placement, standing
// on y = 0 and coloured by vertex (show them with the white vertex-colour
// material). Sizes are metres.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/mesh_builder.h"

namespace scene {

// A round hut: hide walls, a thatched cone roof with poles through its top, a door facing +z.
void AddHut(pel::MeshBuilder& b, float radius, uint32_t seed);
// A pointed stake of a palisade.
void AddStake(pel::MeshBuilder& b, float height, float radius, uint32_t seed);
// Stakes from `from` to `to` on the ground with a rail tying them, about `spacing` apart.
void AddPalisade(pel::MeshBuilder& b, pel::Vec3 from, pel::Vec3 to, float height, float spacing, uint32_t seed);
void AddBush(pel::MeshBuilder& b, float radius, pel::Color color, uint32_t seed);
void AddGrassTuft(pel::MeshBuilder& b, float height, pel::Color color, uint32_t seed);
void AddFlowers(pel::MeshBuilder& b, pel::Color petals, uint32_t seed);
// A log lying along x, centred on the origin, resting on the ground.
void AddLog(pel::MeshBuilder& b, float length, float radius);
void AddStump(pel::MeshBuilder& b, float radius, float height);
// A jagged peak; faces above snowLine (fraction of the height) are snow.
void AddMountain(pel::MeshBuilder& b, float radius, float height, float snowLine, pel::Color rock, uint32_t seed);
// A tree of one of four looks (0 round, 1 pine, 2 tall pine, 3 autumn round), about `size` times a 4 m tree.
// A detailed tree has rounder crowns, for trees the camera comes close to.
void AddForestTree(pel::MeshBuilder& b, int look, float size, uint32_t seed, bool detailed = false);
// A small rock of few faces, for scattering by the hundred.
void AddPebble(pel::MeshBuilder& b, pel::Vec3 size, pel::Color color, uint32_t seed);

// A flat band along `centre` (points on the ground, y included), lifted by `lift`,
// its edges wandering by `wobble` metres. Used for paths and the stream.
void AddRibbon(pel::MeshBuilder& b, const std::vector<pel::Vec3>& centre, float width, float wobble, pel::Color color,
               float lift, uint32_t seed);
// A round patch lying on the ground, its rim wandering by `wobble`.
void AddPatch(pel::MeshBuilder& b, float radius, int sides, float wobble, pel::Color color, uint32_t seed);

}  // namespace scene
