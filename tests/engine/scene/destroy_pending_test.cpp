/*
 * Checks that a destroy request shows up at once in the scene's pending queries, also through a
 * parent or an owning object, while a timed request does not. One frame later the requested
 * component is gone and its sibling is still found.
 */
#include <gtest/gtest.h>

#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace pel {
namespace {

struct PendingPart {
  int n = 0;
};

TEST(DestroyPending, AskedForThisFrameThroughTheObjectOrAParent) {
  Scene scene;
  scene.MakeCurrent();
  Loop loop(scene);
  GameObject* root = scene.CreateObject("root");
  GameObject* child = scene.CreateObject("child", root);
  GameObject* other = scene.CreateObject("other");
  PendingPart* onChild = child->AddComponent<PendingPart>();
  PendingPart* onOther = other->AddComponent<PendingPart>();
  PendingPart* spare = other->AddComponent<PendingPart>();
  loop.Frame(0.02f);

  // The delay of 1.0 stays far off, since only one more frame of 0.02 runs after this call.
  Destroy(other, 1.0f);
  EXPECT_FALSE(scene.ObjectDestroyPending(other)) << "a timed destroy is not due yet";
  EXPECT_FALSE(scene.ComponentDestroyPending(onChild));

  Destroy(root);
  scene.DestroyComponent(onOther);
  EXPECT_TRUE(scene.ObjectDestroyPending(root));
  EXPECT_TRUE(scene.ObjectDestroyPending(child)) << "through its parent";
  EXPECT_TRUE(scene.ComponentDestroyPending(onChild)) << "through its object";
  EXPECT_TRUE(scene.ComponentDestroyPending(onOther));
  EXPECT_FALSE(scene.ComponentDestroyPending(spare));
  EXPECT_FALSE(scene.ObjectDestroyPending(other));

  loop.Frame(0.02f);
  EXPECT_FALSE(scene.ComponentDestroyPending(spare));
  // The component added first was destroyed, so the lookup now reaches the second one.
  EXPECT_EQ(other->GetComponent<PendingPart>(), spare);
}

}  // namespace
}  // namespace pel
