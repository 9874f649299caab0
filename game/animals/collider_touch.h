// ColliderTouch: the component on every trigger volume that reacts to
// contacts — a villager's hit volume, an animal's caution volume, a block of
// the world. The two physics layers decide what a contact means.
#pragma once
#include <string>

namespace pel {
class Collider;
}

namespace game {

class Unit;
class Animal;
class Manager;

class ColliderTouch {
 public:
  std::string ThisNameLayer;   // read once at start
  Unit* ThisUnit = nullptr;     // hit volumes only: the volume's own villager
  Animal* ThisAnimal = nullptr; // caution volumes only: the volume's own animal
  game::Manager* Manager = nullptr;

  // The start hook: reads the layer name of its own object.
  void Start();
  // The trigger-entered hook.
  void OnTriggerEnter(pel::Collider& COL);
  // A block turns the entering villager away.
  void MoveReflect対象(pel::Collider& COL対象);
  // This hit volume's villager turns away from the entering villager.
  void MoveReflect(pel::Collider& COL対象);

 private:
  // This hit volume meets another villager's body: talk, turn away or nothing.
  void TouchUnit(pel::Collider& COL);
  // This hit volume meets an animal's body: a hit, and at its Toughness the catch.
  void Hit(Animal& animal);
};

}  // namespace game
