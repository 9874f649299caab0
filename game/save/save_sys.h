// SaveSys: keeps the player's progress in the preference store — the meat,
// the villagers, the building levels and the tutorial shown-flags.
#pragma once

namespace game {

class Manager;

class SaveSys {
 public:
  game::Manager* Manager = nullptr;

  // Writes every key of the saved game.
  void Save();
  // Restores what Save wrote; called by the start-up when "intMeat" exists.
  void Load();

 private:
  void SaveEnumParameter();
  void SaveBuild();
  void SaveTutorial();
  void LoadBuild();
  void LoadTutorial();
};

}  // namespace game
