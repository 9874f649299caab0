// A stage for pictures of the world: villagers dressed as the game dresses
// them, animals, markers and effects placed where a camera will find them.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/anim/ik_rig.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/line_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "scene/world/terrain.h"
#include "scene/world/villager_model.h"
#include "scene/world/world_objects.h"
#include "scene/world/world_palette.h"

namespace scene {

struct StagedFigure {
  std::string what;
  pel::GameObject* object;
  pel::Vec3 point;  // in the object's space, where the colour shows
  pel::Color colour;
  bool inVillage;
  pel::Vec3 colourPoint() const { return object->transform.TransformPoint(point); }
};

// Recolours a villager copy the way the game does: markers to the temperament's
// hair and skin, the shirt's slots to skin and the rank's colour, the shorts'
// skin slot; only the chosen hair model stays.
inline void Dress(const UnitParts& p, const WorldObjects& w, int compatibility, int rank, int hairStyle) {
  for (int i = 0; i < kHairStyleCount; ++i) pel::ObjectOf(p.hair[i])->SetActive(i == hairStyle);
  pel::MeshRenderer* hair = p.hair[hairStyle];
  hair->ReplaceMaterial(w.hairMarker, w.materialHair[compatibility]);
  hair->ReplaceMaterial(w.skinMarker, w.materialSkin[compatibility]);
  p.shirt->SetMaterial(0, w.materialSkin[compatibility]);
  p.shirt->SetMaterial(1, w.materialShirt[rank]);
  p.shorts->SetMaterial(1, w.materialSkin[compatibility]);
}

class WorldStage {
 public:
  std::vector<StagedFigure> figures;
  std::vector<UnitParts> units;
  std::vector<pel::GameObject*> carriers;
  std::vector<pel::GameObject*> effects;

  UnitParts PlaceUnit(pel::Scene& scene, WorldObjects& w, pel::Vec3 at, float yaw, int compatibility, int rank,
                      int hairStyle, const char* pose) {
    UnitParts parts;
    w.unitTemplate->SetActive(false);
    pel::GameObject* o = scene.Clone(w.unitTemplate, w.villagers);
    o->transform.localPosition = at;
    o->transform.SetLocalEulerAngles({0, yaw, 0});
    o->SetActive(true);
    parts = Find(o);
    Dress(parts, w, compatibility, rank, hairStyle);
    if (pose) parts.animator->SetBool(pose, true);
    units.push_back(parts);
    std::string tag = "villager " + std::to_string(units.size()) + " (temperament " + std::to_string(compatibility) + ")";
    figures.push_back({tag + " shirt", o, {0, kUnitTorsoY, 0}, w.materialShirt[rank]->color, at.z < 5});
    return parts;
  }

  void Populate(pel::Scene& scene, WorldObjects& w) {
    struct Spot {
      float angle, radius;
      int compatibility, rank, hair;
      const char* pose;
    };
    // Around the village centre, on the camera's side, facing it.
    const Spot village[] = {{70, 2.2f, 0, 0, 0, nullptr},       {60, 3.2f, 1, 1, 3, pel::AnimParam::kTalk},
                            {120, 3.2f, 2, 2, 5, pel::AnimParam::kTalk}, {30, 4.8f, 3, 3, 7, pel::AnimParam::kMove},
                            {150, 4.8f, 4, 4, 8, pel::AnimParam::kDance}, {75, 6.0f, 0, 1, 2, nullptr},
                            {105, 6.0f, 2, 0, 9, pel::AnimParam::kMove}};
    for (const Spot& s : village) {
      float a = s.angle * pel::kDeg2Rad;
      pel::Vec3 at = kVillageCentre + pel::Vec3{std::cos(a) * s.radius, 0, std::sin(a) * s.radius};
      PlaceUnit(scene, w, at, (s.angle - 90) * -0.5f, s.compatibility, s.rank, s.hair, s.pose);
    }
    // Every building stands, as in a village that has built them all.
    for (pel::GameObject* b : w.buildings)
      if (b) b->SetActive(true);

    // A hunt: a chaser with its prey locked, a watcher, a carrier going home, the animals.
    UnitParts chaser = PlaceUnit(scene, w, huntFocus_ + pel::Vec3{-1.5f, 0, -1}, 20, 1, 2, 4, pel::AnimParam::kDash);
    PlaceUnit(scene, w, huntFocus_ + pel::Vec3{2.8f, 0, 0.5f}, -30, 3, 1, 1, pel::AnimParam::kObserve);
    UnitParts carrier = PlaceUnit(scene, w, huntFocus_ + pel::Vec3{4.5f, 0, -3.5f}, 160, 4, 3, 6, pel::AnimParam::kMove);
    pel::GameObject* meat = scene.Clone(w.meatTemplate, carrier.root);
    meat->transform.localPosition = {};
    carriers.push_back(carrier.root);
    struct Beast {
      int kind;
      pel::Vec3 offset;
      float yaw;
      const char* pose;
    };
    const Beast beasts[] = {{1, {0.5f, 0, 5}, 200, pel::AnimParam::kDash}, {2, {-4, 0, 2.5f}, 120, nullptr},
                            {3, {5.5f, 0, 10}, 230, pel::AnimParam::kMove}, {1, {-6.5f, 0, 8}, 150, nullptr},
                            {2, {2.5f, 0, 3}, 60, pel::AnimParam::kMove}};
    pel::GameObject* prey = nullptr;
    for (const Beast& b : beasts) {
      pel::GameObject* a = scene.Clone(w.animalTemplates[b.kind], w.huntingGround);
      a->transform.localPosition = huntFocus_ + b.offset;
      a->transform.SetLocalEulerAngles({0, b.yaw, 0});
      a->SetActive(true);
      if (b.pose) a->GetComponent<pel::Animator>()->SetBool(b.pose, true);
      if (!prey) prey = a;
    }
    w.selectionRing->transform.localPosition = chaser.root->transform.position();
    w.selectionRing->SetActive(true);
    w.lockOn->transform.localPosition = prey->transform.position();
    w.lockOn->SetActive(true);
    w.lineRenderer->SetPosition(0, chaser.root->transform.position());
    w.lineRenderer->SetPosition(1, prey->transform.position());
    w.line->SetActive(true);
    // An excluded animal under its grey cross, as the game marks one.
    pel::GameObject* foot = scene.Clone(w.lockOn, w.markers);
    foot->GetComponent<pel::SpriteRenderer>()->sprite = w.iconOutAnimal;
    foot->transform.localPosition = huntFocus_ + beasts[3].offset;
    // Effects at their height of play: a promotion in the village, a blow in the hunt.
    pel::GameObject* up = scene.Clone(w.effectUp, units[1].root);
    up->transform.localPosition = {};
    pel::GameObject* hit = scene.Clone(w.effectHit, nullptr);
    hit->transform.SetPosition(huntFocus_ + beasts[1].offset);
  }

  pel::Vec3 HuntFocus() const { return huntFocus_; }

  // Every hair style in a row facing north, temperaments and ranks in turn.
  std::vector<UnitParts> PlaceLineup(pel::Scene& scene, WorldObjects& w, pel::Vec3 centre, float spacing) {
    std::vector<UnitParts> row;
    for (int i = 0; i < kHairStyleCount; ++i) {
      pel::Vec3 at = centre + pel::Vec3{(i - (kHairStyleCount - 1) * 0.5f) * spacing, 0, 0};
      row.push_back(PlaceUnit(scene, w, at, 0, i % 5, (i / 2) % 5, i, nullptr));
      figures.back().inVillage = false;  // judged by the lineup's own checks
    }
    return row;
  }

  // The corners of a villager's hair-coloured faces, in the world.
  static std::vector<pel::Vec3> HairPoints(const UnitParts& p, const WorldObjects& w, int style) {
    const pel::MeshRenderer* r = p.hair[style];
    const pel::Transform& t = pel::ObjectOf(r)->transform;
    std::vector<pel::Vec3> out;
    for (int s = 0; s < r->mesh->SubmeshCount(); ++s) {
      bool hair = false;
      for (const pel::Material* m : w.materialHair) hair = hair || r->materials[s] == m;
      if (!hair) continue;
      for (uint32_t idx : r->mesh->submeshes[s]) out.push_back(t.TransformPoint(r->mesh->vertices[idx].position));
    }
    return out;
  }

  // Brings poses, skin and particles to a still frame.
  void Settle(pel::Scene& scene) {
    scene.RunStarts();
    for (int k = 0; k < 20; ++k) {
      pel::Animator::AnimateAll(scene, 1.0f / 30);
      for (pel::GameObject* c : carriers) HoldUp(c);
      pel::IKRig::SolveAll(scene);
      pel::ParticleSystemComponent::UpdateAll(scene, 1.0f / 30);
    }
    // The effects caught a moment after they start, whatever came before.
    for (pel::GameObject* e : effects) {
      auto* p = e->GetComponent<pel::ParticleSystemComponent>();
      p->StopAndClear();
      p->Play();
      for (int k = 0; k < 8; ++k) p->Advance(1.0f / 30, e->transform.LocalToWorld(), true);
    }
    scene.RunHooks(pel::HookMoment::Late);
  }

  // Both hands on the hands-up points, as the game's IK hook puts them while carrying.
  static void HoldUp(pel::GameObject* o) {
    auto* ik = o->GetComponent<pel::IKRig>();
    for (auto [goal, name] : {std::pair{pel::IKGoal::RightHand, "PosHandsUpRight"}, std::pair{pel::IKGoal::LeftHand, "PosHandsUpLeft"}}) {
      pel::Transform& t = o->Find(name)->transform;
      ik->SetIKPositionWeight(goal, 1);
      ik->SetIKRotationWeight(goal, 1);
      ik->SetIKPosition(goal, t.position());
      ik->SetIKRotation(goal, t.rotation());
    }
  }

  // The parts of a copy, found by the names the builder gives them.
  static UnitParts Find(pel::GameObject* o) {
    UnitParts p;
    p.root = o;
    for (int i = 0; i < kHairStyleCount; ++i)
      p.hair[i] = o->Find("Hair" + std::to_string(i))->GetComponent<pel::MeshRenderer>();
    p.shirt = o->Find("Spine")->GetComponent<pel::MeshRenderer>();
    p.shorts = o->Find("Hips")->GetComponent<pel::MeshRenderer>();
    p.animator = o->GetComponent<pel::Animator>();
    return p;
  }

 private:
  pel::Vec3 huntFocus_{0, 0, 16};
};

}  // namespace scene
