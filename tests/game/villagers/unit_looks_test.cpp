// A villager's colours (hair and skin by temperament, shirt by rank) and its
// hands raised through the IK pass while it carries meat.
#include <gtest/gtest.h>

#include "engine/anim/ik_rig.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "tests/game/villagers/villager_world.h"

namespace game::testing {
namespace {

using VillagerLooks = VillagerWorld;

pel::MeshRenderer* Hair(Unit* u) {
  return u->ArrayRendererHair[static_cast<size_t>(GetParameter(u->ArrayParameter, EnumParameter::HairStyle))].Get();
}

// Villagers of one temperament share hair and skin colours whatever their
// hair style; no marker slot is left.
TEST_F(VillagerLooks, HairAndSkinFollowTheTemperament) {
  Unit* a = Villager({}, {.compatibility = 2, .hairStyle = 1});
  Unit* b = Villager({}, {.compatibility = 2, .hairStyle = 4});
  Unit* c = Villager({}, {.compatibility = 3, .hairStyle = 1});
  for (Unit* u : {a, b, c}) {
    const size_t t = static_cast<size_t>(GetParameter(u->ArrayParameter, EnumParameter::Compatibility));
    SCOPED_TRACE(t);
    int hairSlots = 0;
    for (pel::Material* mat : Hair(u)->materials) hairSlots += mat == m->MaterialHair判定用 ? 1 : 0;
    ASSERT_GT(hairSlots, 0);
    u->CheckMaterial();
    int recoloured = 0;
    for (pel::Material* mat : Hair(u)->materials) {
      EXPECT_NE(mat, m->MaterialHair判定用);
      EXPECT_NE(mat, m->MaterialSkin判定用);
      recoloured += mat == m->MaterialHair[t] ? 1 : 0;
    }
    EXPECT_EQ(recoloured, hairSlots);
    EXPECT_EQ(u->RendererShirt->GetMaterial(0), m->MaterialSkin[t]);
    EXPECT_EQ(u->RendererShorts->GetMaterial(1), m->MaterialSkin[t]);
  }
  EXPECT_NE(m->MaterialHair[2], m->MaterialHair[3]);
}

// A promotion recolours the shirt's rank slot and nothing else.
TEST_F(VillagerLooks, ShirtFollowsTheRank) {
  Unit* u = Villager({}, {.compatibility = 1, .rank = 1});
  u->CheckMaterial();
  u->CheckMaterialShirt();
  EXPECT_EQ(u->RendererShirt->GetMaterial(1), m->MaterialShirt[1]);
  SetParameter(u->ArrayParameter, EnumParameter::Rank, 2);
  u->CheckMaterialShirt();
  EXPECT_EQ(u->RendererShirt->GetMaterial(1), m->MaterialShirt[2]);
  EXPECT_EQ(u->RendererShirt->GetMaterial(0), m->MaterialSkin[1]);
  EXPECT_EQ(u->RendererShorts->GetMaterial(1), m->MaterialSkin[1]);
}

// Carrying meat, both hands go to the hands-up points; without it they swing
// with the walk again.
TEST_F(VillagerLooks, BothHandsGoUpWhileCarryingMeat) {
  Mode(EnumMode::Village);
  Unit* u = Villager(village->PosVillage + pel::Vec3{3, 0, 0});
  u->ThisAnimator->SetBool("移動中", true);
  const pel::HumanoidRig& rig = u->ThisIKController->ThisIKRig->rig;
  auto gap = [&](pel::Side side, pel::Transform* point) {
    return pel::Distance(rig.arms[static_cast<int>(side)].hand->position(), point->position());
  };
  Steps(3);
  const float rightApart = gap(pel::Side::Right, u->ThisPosHandsUpRight);
  const float leftApart = gap(pel::Side::Left, u->ThisPosHandsUpLeft);
  EXPECT_GT(rightApart, 0.2f);
  EXPECT_GT(leftApart, 0.2f);

  u->SetItem(m->TransformMeat);
  ASSERT_TRUE(u->SlotTransItem);
  EXPECT_EQ(u->SlotTransItem->localPosition, pel::Vec3{});
  EXPECT_TRUE(u->SlotTransItem->gameObject().activeInHierarchy());
  for (int i = 0; i < 10; ++i) {
    Steps(1);
    EXPECT_LT(gap(pel::Side::Right, u->ThisPosHandsUpRight), 0.05f) << "frame " << i;
    EXPECT_LT(gap(pel::Side::Left, u->ThisPosHandsUpLeft), 0.05f) << "frame " << i;
  }

  const pel::Ref<pel::Transform> item = u->SlotTransItem;
  u->RemoveItem();
  Steps(3);
  EXPECT_FALSE(item);
  EXPECT_GT(gap(pel::Side::Right, u->ThisPosHandsUpRight), 0.2f);
  EXPECT_GT(gap(pel::Side::Left, u->ThisPosHandsUpLeft), 0.2f);
}

// A look-at target set in the scene turns the head towards it; without one
// the head keeps its animated pose.
TEST_F(VillagerLooks, TheHeadTurnsTowardsALookAtTarget) {
  Mode(EnumMode::Village);
  Unit* u = Villager(village->PosVillage + pel::Vec3{3, 0, 0});
  u->ThisTransform->localRotation = pel::Quat::Identity();
  pel::Transform* head = u->ThisIKController->ThisIKRig->rig.head;
  Steps(3);
  const pel::Quat animated = head->rotation();

  pel::GameObject* target = world->scene.CreateObject("LookHere");
  target->transform.localPosition = u->ThisTransform->position() + pel::Vec3{3, 1.6f, 0.5f};
  u->ThisIKController->targetAnchor = target->TransformRef();
  Steps(3);
  EXPECT_GT(pel::Angle(head->rotation(), animated), 20.0f);

  u->ThisIKController->targetAnchor.Reset();
  Steps(3);
  EXPECT_LT(pel::Angle(head->rotation(), animated), 5.0f);  // the idle pose breathes a little
}

}  // namespace
}  // namespace game::testing
