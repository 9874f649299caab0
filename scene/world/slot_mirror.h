// SlotMirror: keeps material slots of some renderers equal to one slot of
// another. The villager's face, arms and legs are their own moving parts,
// while the game recolours only the shirt's skin slot; the mirror carries
// that skin onto every bare part before a frame is drawn (the loop's
// drawsFrames: nothing but drawing reads those slots).
#pragma once
#include <vector>

namespace pel {
struct Material;
class MeshRenderer;
class Scene;
}  // namespace pel

namespace scene {

class SlotMirror {
 public:
  struct Target {
    pel::MeshRenderer* renderer;
    int slot;
  };
  pel::MeshRenderer* source = nullptr;
  int sourceSlot = 0;
  std::vector<Target> targets;

  // Writes the targets when the source's material differs from the one last
  // written (only the mirror writes the targets' slots), on a frame that is
  // drawn or outside any loop.
  void Apply();
  // Runs Apply in the late frame of every active mirror.
  static void RegisterHooks(pel::Scene& scene);

 private:
  pel::Material* applied_ = nullptr;
  bool appliedOnce_ = false;
};

}  // namespace scene
