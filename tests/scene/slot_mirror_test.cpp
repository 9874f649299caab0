// The skin a villager's shirt carries reaches its bare parts on every frame
// that is drawn; frames nobody draws leave the bare parts alone, and the next
// drawn one shows what the shirt holds then.
#include "scene/world/slot_mirror.h"

#include <gtest/gtest.h>

#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/material.h"
#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace scene {
namespace {

TEST(SlotMirror, TheTargetsShowTheSourceSlotOnEveryDrawnFrame) {
  pel::Scene scene;
  scene.MakeCurrent();
  pel::Loop loop(scene);
  SlotMirror::RegisterHooks(scene);
  pel::Material marker, eyes, skinA, skinB;
  pel::GameObject* villager = scene.CreateObject("Villager");
  auto* shirt = scene.CreateObject("Spine", villager)->AddComponent<pel::MeshRenderer>();
  auto* face = scene.CreateObject("Head", villager)->AddComponent<pel::MeshRenderer>();
  shirt->materials = {&marker};
  face->materials = {&marker, &eyes};
  auto* mirror = villager->AddComponent<SlotMirror>();
  mirror->source = shirt;
  mirror->targets.push_back({face, 0});

  struct Step {
    bool drawn;
    pel::Material* shirtSkin;  // set before the frame; null: left as it is
    pel::Material* faceSkin;   // after it
  };
  const Step steps[] = {
      {false, &skinA, &marker},  // not drawn: the face waits
      {true, nullptr, &skinA},  {false, &skinB, &skinA}, {false, &skinA, &skinA},
      {false, &skinB, &skinA},  {true, nullptr, &skinB},  // the latest the shirt took
      {true, &skinA, &skinA},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    if (s.shirtSkin) shirt->SetMaterial(0, s.shirtSkin);
    loop.drawsFrames = s.drawn;
    loop.Frame(1.0f / 60);
    EXPECT_EQ(face->GetMaterial(0), s.faceSkin);
    EXPECT_EQ(face->GetMaterial(1), &eyes) << "a slot the mirror does not own";
  }
}

}  // namespace
}  // namespace scene
