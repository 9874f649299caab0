// SceneBatcher: turns the draw list's meshes into a few batches so a whole
// scene costs a bounded number of draw calls, however many objects and
// materials it has. Material colour, emission and shading travel per vertex:
//   static      - items flagged static, baked in world space and rebuilt only
//                 when one of them changes; cut into chunks on the ground
//                 plane, so a chunk out of view is skipped and a far one is
//                 drawn from a coarser copy of itself (two levels: the
//                 nearer keeps every colour, the farther one stands past the
//                 fog's end, where every colour is the fog's and only the
//                 outline against the sky is left to keep);
//   moving      - every other opaque item, baked in its own space with a part
//                 index per vertex; rebuilt only when the layout changes (the
//                 items in order, their meshes and materials). Each frame only
//                 the part table (one world matrix per item) changes;
//   transparent - blended slots in world space, items ordered back to front.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/gfx/batch_geometry.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/flat_keys.h"

namespace pel {

class SceneBatcher {
 public:
  static constexpr float kChunkSize = 6.0f;  // metres on the ground plane
  // A coarse level: from this distance (metres from the eye to the chunk's
  // box; past the fog's end when pastFog), the corners within a cell of this
  // size (metres) are merged; those of another colour too when pastFog.
  struct Level {
    float beyond, cell;
    bool pastFog;
  };
  static constexpr int kCoarseLevels = 2;
  static constexpr Level kLevels[kCoarseLevels] = {{45.0f, 0.6f, false}, {0.0f, 2.0f, true}};
  // Draw calls a batch may take: runs of what is in view, the narrowest gaps
  // between them drawn too (folded or out of view, they cost no pixels).
  static constexpr int kMaxStaticRuns = 32;
  static constexpr int kMaxMovingRuns = 16;

  void Build(const DrawList& list, const Camera& camera);

  const SceneGeometry& Static() const { return static_; }
  // Whether Build() rebuilt the static batch (the renderer then uploads it again).
  bool StaticChanged() const { return staticChanged_; }
  // What of the static batch to draw this frame: the chunks in view, near ones
  // whole and far ones coarse, neighbouring runs joined.
  const std::vector<IndexRange>& StaticRanges() const { return staticRanges_; }
  int StaticChunks() const { return static_cast<int>(chunks_.size()); }

  const SceneGeometry& Moving() const { return moving_; }
  // Whether Build() rebuilt the moving batch (the renderer then uploads it again).
  bool MovingChanged() const { return movingChanged_; }
  // The world matrix of every moving item this frame, by part index.
  const PartTable& Parts() const { return parts_; }
  // What of the moving batch to draw this frame: the items in view, in runs.
  const std::vector<IndexRange>& MovingRanges() const { return movingRanges_; }

  const SceneGeometry& Transparent() const { return transparent_; }
  // Contact shadows the meshes asked for with castShadow, in world space.
  const std::vector<ContactShadow>& AutoShadows() const { return autoShadows_; }
  // Moving items out of view (folded away) this frame.
  int Culled() const { return culled_; }

  // World-space bounding sphere of a mesh drawn with `world`.
  static void WorldSphere(const Mesh& mesh, const Mat4& world, Vec3* centre, float* radius);

 private:
  // One moving item as the layout knows it, and one of its material slots.
  struct LayoutItem {
    const Mesh* mesh;
    uint32_t version;
    uint32_t slots;
    bool mirrored;
    bool operator==(const LayoutItem&) const = default;
  };
  struct SlotLook {
    const Material* material;
    Color color, emission;
    Shading shading;
    bool transparent;
    bool operator==(const SlotLook&) const = default;
  };
  struct Chunk {
    Vec3 min, max;
    IndexRange full;
    IndexRange coarse[kCoarseLevels];
    uint32_t tile = 0;  // into tiles_
  };
  // The chunks over a square of kTileChunks by kTileChunks cells share a
  // tile, with a box around them all: a tile out of view holds no chunk in
  // view (a chunk's box lies inside its tile's, and the test of a larger box
  // can only come out nearer), so its chunks are skipped untested. A tile
  // with a corner that is not a number is always looked into.
  static constexpr int32_t kTileChunks = 4;
  struct Tile {
    Vec3 min, max;
    bool alwaysLook;
  };

  void Append(SceneGeometry& out, const MeshDraw& d, const DrawList& list, bool transparentSlots, bool worldSpace,
              uint16_t part);
  uint64_t StaticSignature(const DrawList& list) const;
  void BuildStatic(const DrawList& list);
  // cells[i]: chunk i's cell on the ground plane, z then x.
  void TileChunks(const std::vector<std::pair<int32_t, int32_t>>& cells);
  void AddCoarse(const uint32_t* triangles, size_t count, const Level& level, IndexRange& out);
  void ChooseStaticRanges(const Camera& camera, const Frustum& frustum, const Environment& env);
  static void AddRange(std::vector<IndexRange>& ranges, IndexRange r);
  void JoinRuns(std::vector<IndexRange>& ranges, int most);
  bool LayoutChanged(const DrawList& list);
  void BuildMoving(const DrawList& list);
  void AddAutoShadow(const MeshDraw& d, const Environment& env);
  // An empty table with room for `expected` keys, one of a few kept by size:
  // a small mesh's corners then probe a small table, where one grown for the
  // ground would miss the cache on nearly every probe.
  static FlatKeys& SizedKeys(std::vector<FlatKeys>& tables, size_t expected);

  SceneGeometry static_, moving_, transparent_;
  std::vector<Chunk> chunks_;
  std::vector<Tile> tiles_;
  std::vector<uint8_t> tileInView_;
  std::vector<IndexRange> staticRanges_, movingRanges_;
  std::vector<IndexRange> itemRanges_;  // each moving item's indices in the moving batch
  std::vector<uint32_t> gaps_;
  PartTable parts_;
  std::vector<LayoutItem> layout_, nextLayout_;
  std::vector<uint32_t> movingDraws_, nextDraws_;  // the moving items' places in the draw list
  std::vector<SlotLook> looks_, nextLooks_;
  std::vector<ContactShadow> autoShadows_;
  std::vector<uint32_t> remap_, stamps_;
  std::vector<FlatKeys> lookKeys_, placeKeys_;  // corners by place and look within a slot, by place within an item; by size
  std::vector<FlatKeys> cells_, kept_, twins_;  // a coarse copy's corners by cell, its triangles, its turned corners; by size
  std::vector<uint32_t> fullIndices_, binCounts_;
  uint32_t touchedSum_ = 0;  // keeps the welding pass's touches from being optimised away
  uint32_t stamp_ = 0;
  std::vector<std::pair<float, size_t>> sorted_;
  uint64_t staticSignature_ = 0;
  bool hasStatic_ = false, hasLayout_ = false;
  bool staticChanged_ = false, movingChanged_ = false;
  int culled_ = 0;
};

}  // namespace pel
