// BuildSys: the village's buildings and their table.
#pragma once

namespace pel {
struct AudioClip;
class GameObject;
}  // namespace pel

namespace game {

class Manager;

class BuildSys {
 public:
  pel::GameObject* TransBoxBuild = nullptr;  // the common table's panel
  const pel::AudioClip* ClipBuild = nullptr;
  game::Manager* Manager = nullptr;
};

}  // namespace game
