// The two row templates of the game's tables. Each builder fills one row
// object (the template itself, or a fresh copy made by Scene::Clone) with its
// parts and a Table component whose every field points at them.
//
// Villager row (VillageMode.TableUnit), left to right: the position number in
// an ochre disc, the lamp, the rank name over the evaluation, the notice, the
// training button. Its ThisBack is a dark cover, hidden until the game shows
// it (an exiled villager's row goes dark); the notice stays on top of it.
//
// Common row (TextSys.TableCommon: buildings, hunting grounds): the name over
// the description on a dark band whose colour the game sets (black, opaque
// for what is open, half for what is not), and the row's button on the right.
#pragma once
#include <string>

#include "engine/scene/scene.h"

namespace game {
class Manager;
class Table;
}  // namespace game

namespace scene {

inline constexpr float kVillagerRowHeight = 150;
inline constexpr float kCommonRowHeight = 300;
// Names of the row buttons before the game renames them.
inline constexpr const char* kVillagerRowButton = "ButtonTraining";
inline constexpr const char* kCommonRowButton = "ButtonRow";

game::Table* BuildVillagerRow(pel::GameObject* row, game::Manager* manager);
game::Table* BuildCommonRow(pel::GameObject* row, game::Manager* manager);

// A hidden template named name under parent, built (and copied) by build.
game::Table* CreateRowTemplate(pel::GameObject* parent, const std::string& name,
                               game::Table* (*build)(pel::GameObject*, game::Manager*), game::Manager* manager);

}  // namespace scene
