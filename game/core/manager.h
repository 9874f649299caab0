// The game manager: the composition root that holds every system, the meat
// counter and the start-up.
#pragma once
#include <string>
#include <vector>

namespace pel {
class Label;
struct Material;
class Transform;
}  // namespace pel

namespace game {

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

class Manager {
 public:
  bool boolGameStart = false;
  int intMeat = 0;
  pel::Label* NumMeat = nullptr;
  pel::Material* MaterialHair判定用 = nullptr;
  pel::Material* MaterialSkin判定用 = nullptr;
  std::vector<pel::Material*> MaterialShirt;  // by Rank
  std::vector<pel::Material*> MaterialHair;   // by Compatibility
  std::vector<pel::Material*> MaterialSkin;   // by Compatibility
  pel::Transform* TransformMeat = nullptr;
  game::CameraSys* CameraSys = nullptr;
  game::VillageMode* VillageMode = nullptr;
  game::HuntMode* HuntMode = nullptr;
  game::BuildSys* BuildSys = nullptr;
  game::SoundSys* SoundSys = nullptr;
  game::TextSys* TextSys = nullptr;
  game::CsvSys* CsvSys = nullptr;
  game::SaveSys* SaveSys = nullptr;
  game::TutorialSys* TutorialSys = nullptr;
  game::EffectSys* EffectSys = nullptr;

  // Scene start: puts the interface into its first state, loads the tables,
  // restores the saved game or begins a new one, and enters the village.
  void Start();
  // The fields the scene must supply that it left unset, as "Class.Field";
  // empty for a complete scene. The start-up refuses to run without them.
  std::vector<std::string> UnwiredFields() const;
};

}  // namespace game
