#include "game/hunt/hunt_mode.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/random.h"
#include "engine/loop/clock.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/animals/animal.h"
#include "game/core/manager.h"
#include "game/core/parameters.h"
#include "game/data/csv_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"

namespace game {

namespace {

constexpr int kAnimalsPerGround = 10;
// The ground's rectangle in the hunting area's space: x in [-20, 20], z in [10, 30].
constexpr float kGroundHalfWidth = 20;
constexpr float kGroundHalfDepth = 10;
constexpr float kGroundDepthOffset = 20;
// Seconds of real time the return button stays locked at the start of a hunt.
constexpr float kStopHuntLock = 5;
constexpr float kClosedRowAlpha = 0.5f;

int32_t Entry(const std::vector<int32_t>& array, int i) {
  return i >= 0 && i < static_cast<int>(array.size()) ? array[static_cast<size_t>(i)] : 0;
}
// Calls fn(ref) for every live entry of `all`, in order, that is left once
// one occurrence of each live entry of `less` is taken out (each taking the
// first occurrence still there): the entries of `less` are counted once, so
// the walk is linear in both lists rather than their product.
template <class T, class F>
void ForEachWithout(const std::vector<pel::Ref<T>>& all, const std::vector<pel::Ref<T>>& less, F fn) {
  std::vector<std::pair<const T*, int>> taken;  // sorted by object, with how many to take out
  taken.reserve(less.size());
  for (const pel::Ref<T>& r : less)
    if (const T* p = r.Get()) taken.emplace_back(p, 1);
  const auto before = [](const std::pair<const T*, int>& e, const T* q) { return std::less<const T*>()(e.first, q); };
  std::sort(
      taken.begin(), taken.end(),
      [&before](const std::pair<const T*, int>& a, const std::pair<const T*, int>& b) { return before(a, b.first); });
  size_t kept = 0;
  for (size_t i = 0; i < taken.size(); ++i) {
    if (kept > 0 && taken[kept - 1].first == taken[i].first)
      ++taken[kept - 1].second;
    else
      taken[kept++] = taken[i];
  }
  taken.resize(kept);
  for (const pel::Ref<T>& r : all) {
    const T* p = r.Get();
    if (!p) continue;
    if (!taken.empty()) {
      auto at = std::lower_bound(taken.begin(), taken.end(), p, before);
      if (at != taken.end() && at->first == p && at->second > 0) {
        --at->second;
        continue;
      }
    }
    fn(r);
  }
}

template <class T>
std::vector<pel::Ref<T>> Without(const std::vector<pel::Ref<T>>& all, const std::vector<pel::Ref<T>>& less) {
  std::vector<pel::Ref<T>> out;
  out.reserve(all.size());
  ForEachWithout(all, less, [&out](const pel::Ref<T>& r) { out.push_back(r); });
  return out;
}

template <class T>
size_t CountWithout(const std::vector<pel::Ref<T>>& all, const std::vector<pel::Ref<T>>& less) {
  size_t n = 0;
  ForEachWithout(all, less, [&n](const pel::Ref<T>&) { ++n; });
  return n;
}

}  // namespace

// ------------------------------------------------------------------- ground --
void HuntMode::SetHuntArea(EnumAnimal ENUM) {
  const CsvSys& csv = *Manager->CsvSys;
  const int kind = ToInt(ENUM);
  const int dashLow = Entry(csv.ArrayAnimalDash下限, kind);
  const int dashHigh = Entry(csv.ArrayAnimalDash上限, kind);
  const int toughLow = Entry(csv.ArrayAnimalToughness下限, kind);
  const int toughHigh = Entry(csv.ArrayAnimalToughness上限, kind);
  for (int i = 0; i < kAnimalsPerGround; ++i) {
    Animal* a = PutAnimal(ENUM);
    if (!a) return;
    // Drawn in this order, so that a seed gives the same ground every time.
    SetParameter(a->ArrayParameter, EnumParameter::Dash, pel::Random::RangeInt(dashLow, dashHigh + 1));
    SetParameter(a->ArrayParameter, EnumParameter::Discernment, pel::Random::RangeInt(0, 10));
    SetParameter(a->ArrayParameter, EnumParameter::Toughness, pel::Random::RangeInt(toughLow, toughHigh + 1));
    SetParameter(a->ArrayParameter, EnumParameter::Stamina, pel::Random::RangeInt(1, 10));
    const float x = pel::Random::RangeFloat(-kGroundHalfWidth, kGroundHalfWidth);
    const float z = pel::Random::RangeFloat(-kGroundHalfDepth, kGroundHalfDepth);
    a->ThisTransform->localPosition = {x, 0, z + kGroundDepthOffset};
  }
}

Animal* HuntMode::PutAnimal(EnumAnimal ENUM) {
  const int kind = ToInt(ENUM);
  Animal* original =
      kind >= 0 && kind < static_cast<int>(ArrayAnimal.size()) ? ArrayAnimal[static_cast<size_t>(kind)] : nullptr;
  pel::GameObject* source = pel::ObjectOf(original);
  if (!source) return nullptr;
  // The template stays hidden, so the copy starts hidden too.
  source->SetActive(false);
  Animal* a = pel::Clone(original, source->parentObject());
  if (!a) return nullptr;
  pel::GameObject* o = pel::ObjectOf(a);
  o->transform.SetParent(&TransformAreaHunt->transform, true);
  o->name = std::string(EnumName(ENUM));
  ListAnimal.push_back(pel::RefOf(a));
  a->ArrayParameter = NewParameterArray();
  o->transform.localRotation = pel::Euler(0, pel::Random::RangeFloat(0, 360), 0);
  o->SetActive(true);
  return a;
}

void HuntMode::MeatGet() {
  intMeatGet += 1;
  Manager->NumMeat->SetText(std::to_string(Manager->intMeat) + " +" + std::to_string(intMeatGet));
  Manager->TextSys->DOJunptext(Manager->NumMeat, 0);
}

// ------------------------------------------------------- hunters and targets --
std::vector<pel::Ref<Unit>> HuntMode::ListUnitHunter() const {
  return Without(Manager->VillageMode->ListUnit, ListUnitSuccess);
}

std::vector<pel::Ref<Animal>> HuntMode::ListAnimal狩り対象() const { return Without(ListAnimal, ListAnimalIgnore); }

size_t HuntMode::CountUnitHunter() const { return CountWithout(Manager->VillageMode->ListUnit, ListUnitSuccess); }

size_t HuntMode::CountAnimal狩り対象() const { return CountWithout(ListAnimal, ListAnimalIgnore); }

// ------------------------------------------------------------------- footer --
void HuntMode::CheckFooterHunt() {
  // One unlock at a time: the last hunt's, if still pending, must not unlock
  // this hunt's button early.
  TweenFooterHunt.Kill();
  ButtonStopHunt->Active(false);
  ButtonSys* button = ButtonStopHunt;
  TweenFooterHunt = pel::DelayedCall(kStopHuntLock, [button] { button->Active(true); });
  if (pel::GameObject* o = pel::ObjectOf(button)) TweenFooterHunt.SetLink(o);
}

// ------------------------------------------------- table of hunting grounds --
void HuntMode::SetTableAnimal() {
  TextSys& text = *Manager->TextSys;
  pel::Time::SetTimeScale(0);
  // Row k must be entry k: rows left by an earlier table would shift them.
  text.RemoveAllTableCommon();
  text.ListTableCommon.push_back(nullptr);
  pel::GameObject* container = pel::ObjectOf(text.TableCommon)->parentObject();
  for (EnumAnimal kind : EnumValues<EnumAnimal>()) {
    if (kind == EnumAnimal::Nothing) continue;
    // Cloned straight under the template's parent, where the rows are laid out.
    Table* row = pel::Clone(text.TableCommon, container);
    pel::GameObject* o = pel::ObjectOf(row);
    o->transform.localScale = pel::Vec3::One();
    text.ListTableCommon.push_back(pel::RefOf(row));
    pel::ObjectOf(row->ThisButton)->name = std::string(EnumName(kind));
    CheckTableAnimal(kind);
    o->SetActive(true);
  }
  Manager->BuildSys->TransBoxBuild->SetActive(true);
  CheckTableButtonAnimal();
}

void HuntMode::CheckTableAnimal(EnumAnimal ENUM) {
  const TextSys& text = *Manager->TextSys;
  const CsvSys& csv = *Manager->CsvSys;
  const int kind = ToInt(ENUM);
  if (kind < 0 || kind >= static_cast<int>(text.ListTableCommon.size())) return;
  Table* row = text.ListTableCommon[static_cast<size_t>(kind)].Get();
  if (!row) return;
  row->ThisNum->SetText("");
  const int tower = Entry(csv.ArrayBuildFlag, ToInt(EnumBuild::Tower));
  float alpha = 1;
  if (kind - 1 > tower) {
    pel::ObjectOf(row->ThisButton)->SetActive(false);
    row->ThisName->SetText("？？？");
    row->ThisEvaluation->SetText("");
    alpha = kClosedRowAlpha;
  } else {
    row->ThisButton->ThisText->SetText("狩場へ\n出撃");
    row->ThisName->SetText(Entry(csv.ArrayAnimalName, kind));
    row->ThisEvaluation->SetText(TextSys::Change改行(Entry(csv.ArrayAnimalDis, kind)));
  }
  row->ThisBack->color = pel::Color{0, 0, 0, alpha};
}

void HuntMode::CheckTableButtonAnimal() {
  const TextSys& text = *Manager->TextSys;
  const int tower = Entry(Manager->CsvSys->ArrayBuildFlag, ToInt(EnumBuild::Tower));
  for (EnumAnimal kind : EnumValues<EnumAnimal>()) {
    if (kind == EnumAnimal::Nothing) continue;
    const size_t k = static_cast<size_t>(ToInt(kind));
    Table* row = k < text.ListTableCommon.size() ? text.ListTableCommon[k].Get() : nullptr;
    if (row) row->ThisButton->Active(ToInt(kind) <= tower + 1);
  }
}

}  // namespace game
