// SaveSys: keeps the player's progress in the preference store — the meat,
// the villagers, the building levels and the tutorial shown-flags.
//
// Loading reads each stored value into the slot of its stored name, and never
// lets a damaged store put a value where it would index past a table: every
// fault it meets is one line in the error log, and the usable part loads.
#pragma once

namespace game {

class Manager;

class SaveSys {
 public:
  game::Manager* Manager = nullptr;

  // Writes every key of the saved game; a write that is refused is logged.
  void Save();
  // Restores what Save wrote; called by the start-up when "intMeat" exists.
  // A load that brings back no villager and less than one meat grants the
  // new game's one meat, so that the game can go on.
  void Load();
  // The villagers of the saved game, appended in their saved hierarchy order.
  void LoadUnit();

 private:
  void SaveEnumParameter();
  void SaveUnit();
  void SaveBuild();
  void SaveTutorial();
  void LoadMeat();
  void LoadBuild();
  void LoadTutorial();
};

}  // namespace game
