#include "engine/physics/kept_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace pel {
namespace {

// A crowd on a ground of boxes with keys as the physics world makes them:
// two layers that meet each other, bodies of two boxes (a solid one and a
// trigger), a few area-sized boxes without a body.
struct BoxCrowd {
  std::vector<Aabb> boxes;
  std::vector<GroundGrid::Key> keys;

  void Add(Vec3 at, float half, GroundGrid::Key key) {
    boxes.push_back({at - Vec3{half, 0.8f, half}, at + Vec3{half, 0.8f, half}});
    keys.push_back(key);
  }
  static BoxCrowd Made(int bodies, float ground) {
    BoxCrowd c;
    for (int i = 0; i < bodies; ++i) {
      Vec3 at{Random::RangeFloat(0, ground), 0.8f, Random::RangeFloat(0, ground)};
      // Clusters of four that touch, two of them with the same low x.
      const Vec3 near[] = {{0.5f, 0, 0}, {0, 0, 0.4f}, {0.3f, 0, -0.2f}};
      if (i % 6 >= 3) at = c.boxes[c.boxes.size() - 2].min + Vec3{0.6f, 0.8f, 0.6f} + near[i % 6 - 3];
      c.Add(at, 0.6f, {1u, 3u, i, true});
      c.Add(at + Vec3{0, 0, 0.5f}, i % 4 == 0 ? 2.7f : 0.7f, {2u, 1u, i, false});
    }
    for (int k = 0; k < 3; ++k) {
      const GroundGrid::Key key = k < 2 ? GroundGrid::Key{1u, 3u, -1, true} : GroundGrid::Key{2u, 1u, -1, false};
      c.Add({ground * 0.3f * static_cast<float>(k + 1), 1, ground * 0.5f}, ground * 0.3f, key);
    }
    return c;
  }
  void Move(size_t i, Vec3 d) {
    boxes[i].min += d;
    boxes[i].max += d;
  }
};

// Whatever happens between two steps, the kept pairs are the grid's: the
// solid pairs in the grid's order, the others the same set.
TEST(KeptPairs, GiveTheGridsPairsWhateverHappensBetweenSteps) {
  struct Case {
    const char* what;
    std::function<void(BoxCrowd&)> change;
    bool searchesAgain;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"every box drifts a little",
       [](BoxCrowd& c) {
         for (size_t i = 0; i < c.boxes.size(); ++i) c.Move(i, {0.03f * static_cast<float>(i % 5) - 0.06f, 0, 0.02f});
       },
       false},
      {"a body jumps by hand",
       [](BoxCrowd& c) {
         c.Move(0, {0.9f, 0, 0});
         c.Move(1, {0.9f, 0, 0});
       },
       true},
      {"a body is teleported far away",
       [](BoxCrowd& c) {
         c.Move(6, {-40, 0, 25});
         c.Move(7, {-40, 0, 25});
       },
       true},
      {"a box rises out of the others' height",
       [](BoxCrowd& c) {
         c.Move(4, {0, 3, 0});
       },
       true},
      {"and sinks below it",
       [](BoxCrowd& c) {
         c.Move(4, {0, -6, 0});
       },
       true},
      {"a collider leaves (disabled or destroyed)",
       [](BoxCrowd& c) {
         c.boxes.erase(c.boxes.begin() + 9);
         c.keys.erase(c.keys.begin() + 9);
       },
       true},
      {"a body comes",
       [](BoxCrowd& c) {
         Aabb b = c.boxes[2];
         c.boxes.insert(c.boxes.begin() + 3, b);
         c.keys.insert(c.keys.begin() + 3, {1u, 3u, 99, true});
       },
       true},
      {"a collider changes layer",
       [](BoxCrowd& c) {
         c.keys[12].bit = 2u;
         c.keys[12].meets = 1u;
       },
       true},
      {"a trigger turns solid", [](BoxCrowd& c) { c.keys[13].solid = true; }, true},
      {"an area moves over the crowd",
       [](BoxCrowd& c) {
         c.Move(c.boxes.size() - 1, {-1.5f, 0, 0.8f});
       },
       true},
      {"low x at -0 and +0 is one place along x",
       [](BoxCrowd& c) {
         const float low[] = {0.0f, -0.0f, 0.5f};
         for (int k = 0; k < 3; ++k)
           c.boxes[static_cast<size_t>(2 * k)] = {{low[k], 0, 5}, {low[k] + 1.2f, 1.6f, 6.2f}};
       },
       true},
      {"a box is lost far out", [inf](BoxCrowd& c) { c.boxes[20].max.x = inf; }, true},
      {"back to the ground", [](BoxCrowd& c) { c.boxes[20].max.x = c.boxes[20].min.x + 1.2f; }, true},
  };
  for (const auto& [bodies, ground] : {std::pair{12, 8.0f}, std::pair{60, 30.0f}, std::pair{200, 40.0f}}) {
    Random::Seed(bodies);
    BoxCrowd crowd = BoxCrowd::Made(bodies, ground);
    KeptPairs kept;
    GroundGrid grid;
    GroundGrid::Pairs solid, others, wantSolid, wantOthers;
    kept.FindPairs(crowd.boxes, crowd.keys, &solid, &others);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const int searches = kept.searches();
      c.change(crowd);
      for (int step = 0; step < 3; ++step) {
        kept.FindPairs(crowd.boxes, crowd.keys, &solid, &others);
        grid.FindPairs(crowd.boxes, crowd.keys, &wantSolid, &wantOthers);
        EXPECT_EQ(solid, wantSolid);
        std::sort(others.begin(), others.end());
        std::sort(wantOthers.begin(), wantOthers.end());
        EXPECT_EQ(others, wantOthers);
        for (size_t i = 0; i < crowd.boxes.size(); ++i) crowd.Move(i, {0.01f, 0, -0.01f});
      }
      if (std::isfinite(crowd.boxes[20].max.x)) {
        EXPECT_EQ(kept.searches() > searches, c.searchesAgain) << "at " << bodies << " bodies";
      }
    }
  }
}


// A crowd walking for many steps, as villagers do: most walk on with a
// heading that drifts, some stand and talk, now and then one is put
// elsewhere by hand. Step by step, the kept pairs are the grid's, the solid
// ones in its order; most steps keep the fat pairs.
TEST(KeptPairs, FollowTheGridStepByStepThroughAWalk) {
  struct Walk {
    int bodies;
    float ground;  // side of the square they walk on, units
    float speed;   // units per step
  };
  const Walk walks[] = {{12, 6.0f, 0.03f}, {60, 18.0f, 0.024f}, {200, 30.0f, 0.04f}};
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.bodies);
    Random::Seed(w.bodies + 5);
    BoxCrowd crowd = BoxCrowd::Made(w.bodies, w.ground);
    std::vector<float> heading(static_cast<size_t>(w.bodies));
    std::vector<int> still(static_cast<size_t>(w.bodies));  // steps left standing
    for (float& h : heading) h = Random::RangeFloat(0, 6.28f);
    KeptPairs kept;
    GroundGrid grid;
    GroundGrid::Pairs solid, others, wantSolid, wantOthers;
    constexpr int kSteps = 400;
    for (int step = 0; step < kSteps; ++step) {
      for (size_t b = 0; b < heading.size(); ++b) {
        if (still[b] > 0) {
          --still[b];
          continue;
        }
        if (Random::RangeInt(0, 50) == 0) still[b] = Random::RangeInt(5, 60);
        heading[b] += Random::RangeFloat(-0.1f, 0.1f);
        Vec3 d{std::sin(heading[b]) * w.speed, 0, std::cos(heading[b]) * w.speed};
        const Vec3 at = crowd.boxes[2 * b].min;
        if ((at.x < 0 && d.x < 0) || (at.x > w.ground && d.x > 0)) d.x = -d.x;
        if ((at.z < 0 && d.z < 0) || (at.z > w.ground && d.z > 0)) d.z = -d.z;
        if (Random::RangeInt(0, 3000) == 0) d = {Random::RangeFloat(-3, 3), 0, Random::RangeFloat(-3, 3)};
        // A body's solid box and its trigger move together.
        crowd.Move(2 * b, d);
        crowd.Move(2 * b + 1, d);
      }
      kept.FindPairs(crowd.boxes, crowd.keys, &solid, &others, step > 0);
      grid.FindPairs(crowd.boxes, crowd.keys, &wantSolid, &wantOthers);
      ASSERT_EQ(solid, wantSolid) << "at step " << step;
      std::sort(others.begin(), others.end());
      std::sort(wantOthers.begin(), wantOthers.end());
      ASSERT_EQ(others, wantOthers) << "at step " << step;
    }
    EXPECT_LT(kept.searches(), kSteps / 2);
  }
}

}  // namespace
}  // namespace pel
