// The prey: a small pronghorn, a rabbit and a great bison, each with its own
// silhouette (slender legs and prongs; long ears and a round rump; a shaggy
// hump and wide horns), built from separate parts that fill the quadruped rig.
#pragma once
#include <array>
#include <memory>

#include "scene/world/world_objects.h"

namespace scene {

inline constexpr int kDwarfPronghorn = 1, kRabbit = 2, kAncientBison = 3;  // EnumAnimal values

// The shared meshes of one kind, by bone.
struct AnimalKit {
  struct Kind {
    const pel::Mesh* body = nullptr;
    const pel::Mesh* neck = nullptr;
    const pel::Mesh* head = nullptr;
    const pel::Mesh* tail = nullptr;
    const pel::Mesh* upperFront = nullptr;
    const pel::Mesh* upperHind = nullptr;
    const pel::Mesh* lower = nullptr;
    const pel::Mesh* hindLower = nullptr;
    const pel::Mesh* foot = nullptr;
    const pel::Mesh* hindFoot = nullptr;
    const pel::Mesh* shadow = nullptr;
  };
  std::array<Kind, kAnimalSlots> kinds;
  WorldAssets* assets = nullptr;
};

std::shared_ptr<AnimalKit> MakeAnimalKit(WorldAssets& assets);

// The name of the template of a kind ("DwarfPronghorn", "Rabbit", "AncientBison").
const char* AnimalName(int kind);

// Builds one animal of `kind` under `root` (the object the game moves).
AnimalParts BuildAnimal(pel::GameObject* root, int kind, const AnimalKit& kit);

}  // namespace scene
