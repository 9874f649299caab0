// The game's systems as scene objects under "Manager", each pointing back at
// the manager, and the 3D world wired to them: the composition root's data.
#pragma once
#include "scene/world/world_objects.h"

namespace pel {
class Scene;
class PhysicsWorld;
}  // namespace pel

namespace game {
class Manager;
class CameraSys;
class VillageMode;
class HuntMode;
class BuildSys;
class SoundSys;
class TextSys;
class CsvSys;
class SaveSys;
class TutorialSys;
class EffectSys;
}  // namespace game

namespace scene {

struct Systems {
  game::Manager* manager = nullptr;
  game::CameraSys* cameraSys = nullptr;
  game::VillageMode* villageMode = nullptr;
  game::HuntMode* huntMode = nullptr;
  game::BuildSys* buildSys = nullptr;
  game::SoundSys* soundSys = nullptr;
  game::TextSys* textSys = nullptr;
  game::CsvSys* csvSys = nullptr;
  game::SaveSys* saveSys = nullptr;
  game::TutorialSys* tutorialSys = nullptr;
  game::EffectSys* effectSys = nullptr;
};

// Every system component with its references to the others.
Systems BuildSystems(pel::Scene& scene);

// The world with the game's components on its templates and markers, and the
// systems' references into it (camera, templates, effects, materials, sounds).
WorldObjects BuildWiredWorld(pel::Scene& scene, pel::PhysicsWorld& physics, const Systems& s);

// The engine moments of the game's components.
void RegisterGameHooks(pel::Scene& scene);

}  // namespace scene
