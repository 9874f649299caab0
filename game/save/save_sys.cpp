#include "game/save/save_sys.h"

#include <string>
#include <vector>

#include "engine/store/pref_store.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/save/pref_array.h"

namespace game {

namespace {
template <class E>
std::vector<std::string> NamesOf(const std::vector<E>& values) {
  std::vector<std::string> names;
  names.reserve(values.size());
  for (E v : values) names.emplace_back(EnumName(v));
  return names;
}
}  // namespace

void SaveSys::Save() {
  pel::Prefs().SetInt("intMeat", Manager->intMeat);
  SaveEnumParameter();
  SaveBuild();
  SaveTutorial();
}

void SaveSys::SaveEnumParameter() {
  std::vector<std::string> names;
  for (EnumParameter p : EnumValues<EnumParameter>()) names.emplace_back(EnumName(p));
  SetStringArray("ENUMPARAMETER", names);
}

void SaveSys::SaveBuild() {
  SetStringArray("ENUMBUILD", NamesOf(Manager->CsvSys->ArrayBuildEnum));
  SetIntArray("INTBUILDFLAG", Manager->CsvSys->ArrayBuildFlag);
}

void SaveSys::SaveTutorial() {
  SetStringArray("ENUMTUTORIAL", NamesOf(Manager->CsvSys->ArrayTutorialEnum));
  SetIntArray("INTTUTORIALFLAG", Manager->CsvSys->ArrayTutorialFlag);
}

void SaveSys::Load() {
  Manager->intMeat = pel::Prefs().GetInt("intMeat");
  LoadBuild();
  LoadTutorial();
}

void SaveSys::LoadBuild() {
  std::vector<std::string> names = GetStringArray("ENUMBUILD");
  std::vector<int32_t> levels = GetIntArray("INTBUILDFLAG");
  std::vector<int32_t>& flags = Manager->CsvSys->ArrayBuildFlag;
  // A name that is no longer a member, or one without a stored level, is skipped
  // rather than written to a slot it does not name.
  for (size_t i = 0; i < names.size() && i < levels.size(); ++i) {
    auto b = EnumParse<EnumBuild>(names[i]);
    if (b && ToInt(*b) < static_cast<int>(flags.size())) flags[ToInt(*b)] = levels[i];
  }
}

void SaveSys::LoadTutorial() {
  std::vector<std::string> names = GetStringArray("ENUMTUTORIAL");
  std::vector<int32_t> shown = GetIntArray("INTTUTORIALFLAG");
  std::vector<int32_t>& flags = Manager->CsvSys->ArrayTutorialFlag;
  for (size_t i = 0; i < names.size() && i < shown.size(); ++i) {
    auto t = EnumParse<EnumTutorial>(names[i]);
    if (t && ToInt(*t) < static_cast<int>(flags.size())) flags[ToInt(*t)] = shown[i];
  }
}

}  // namespace game
