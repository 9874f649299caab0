#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/scene/scene.h"

namespace pel {
namespace {

bool AlignedTo(const void* p, size_t align) { return reinterpret_cast<uintptr_t>(p) % align == 0; }

TEST(BlockPool, BlocksAreDistinctAlignedAndAGivenBackOneComesFirst) {
  struct Case {
    size_t size, align;
  };
  for (const Case c : {Case{1, 1}, Case{24, 8}, Case{40, 16}, Case{72, 64}, Case{3000, 8}}) {
    SCOPED_TRACE(c.size);
    BlockPool pool(c.size, c.align);
    std::vector<char*> taken;
    std::set<char*> seen;
    // Enough for several chunks.
    for (int i = 0; i < 200; ++i) {
      char* b = static_cast<char*>(pool.Take());
      ASSERT_TRUE(AlignedTo(b, c.align));
      // Every byte of the block is the caller's: no neighbour overlaps it.
      for (char* o : taken) ASSERT_TRUE(b + c.size <= o || o + c.size <= b);
      taken.push_back(b);
      seen.insert(b);
    }
    EXPECT_EQ(seen.size(), taken.size());
#ifndef PEL_BLOCK_POOL_PLAIN
    // Side by side in the order taken, within the first chunk at least.
    EXPECT_GE(taken[1] - taken[0], static_cast<ptrdiff_t>(c.size));
    EXPECT_LT(taken[1] - taken[0], static_cast<ptrdiff_t>(c.size + c.align + sizeof(void*)));
    pool.Give(taken[7]);
    pool.Give(taken[3]);
    EXPECT_EQ(pool.Take(), taken[3]);
    EXPECT_EQ(pool.Take(), taken[7]);
    taken.erase(taken.begin() + 7);
    taken.erase(taken.begin() + 3);
#endif
    for (char* b : taken) pool.Give(b);
  }
}

// A component that wants more than the usual alignment, and counts its lives.
struct alignas(64) WideComponent {
  static int alive;
  WideComponent() { ++alive; }
  ~WideComponent() { --alive; }
  float lanes[16] = {};
};
int WideComponent::alive = 0;

TEST(BlockPool, ComponentsKeepTheirAlignmentAndEachIsDestroyedOnce) {
  {
    Scene scene;
    std::vector<WideComponent*> made;
    for (int i = 0; i < 40; ++i) {
      GameObject* o = scene.CreateObject("o" + std::to_string(i));
      made.push_back(o->AddComponent<WideComponent>());
      ASSERT_TRUE(AlignedTo(made.back(), 64));
      if (i % 3 == 0) scene.Destroy(o);
    }
    EXPECT_EQ(WideComponent::alive, 40);
    scene.ProcessDestroys(0);
    EXPECT_EQ(WideComponent::alive, 26);
    // Blocks given back are used again, constructed afresh.
    WideComponent* again = scene.CreateObject("again")->AddComponent<WideComponent>();
    EXPECT_TRUE(AlignedTo(again, 64));
    EXPECT_EQ(again->lanes[5], 0.0f);
    EXPECT_EQ(WideComponent::alive, 27);
  }
  EXPECT_EQ(WideComponent::alive, 0) << "the scene's end destroys the rest";
}

}  // namespace
}  // namespace pel
