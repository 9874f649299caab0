#include "game/save/save_sys.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/core/manager.h"
#include "game/core/parameters.h"
#include "game/data/csv_sys.h"
#include "game/save/pref_array.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"

namespace game {

namespace {

constexpr const char* kKeyMeat = "intMeat";
constexpr const char* kKeyEnumParameter = "ENUMPARAMETER";
constexpr const char* kKeyArrayParameter = "ARRAYPARAMETER";
constexpr const char* kKeyEnumBuild = "ENUMBUILD";
constexpr const char* kKeyBuildFlag = "INTBUILDFLAG";
constexpr const char* kKeyEnumTutorial = "ENUMTUTORIAL";
constexpr const char* kKeyTutorialFlag = "INTTUTORIALFLAG";

constexpr int kRankMax = 4;           // promotion stops here
constexpr int kCompatibilityMax = 4;  // temperament groups 0..4 pick the hair and skin colours
constexpr int kDigitMax = 9;          // every villager slot is one decimal digit

void Refused(bool stored, std::string_view key) {
  if (!stored) pel::LogError("Save: " + std::string(key) + " was not stored; the last saved value stays");
}

// Member names of the values 0 .. count - 1.
template <class E>
std::vector<std::string> MemberNames(size_t count) {
  std::vector<std::string> names;
  const size_t members = static_cast<size_t>(EnumCount<E>());
  for (size_t i = 0; i < count && i < members; ++i) names.emplace_back(EnumName(static_cast<E>(i)));
  return names;
}

// A stored text for a log line: quoted, cut at 40 bytes, and anything but
// printable ASCII shown as "?", so that a damaged value cannot garble the log.
std::string LogQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text.substr(0, 40)) out += c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? c : '?';
  return out + (text.size() > 40 ? "...\"" : "\"");
}

// A decimal text within 32 bits; nothing for anything else. `outOfRange` tells
// a well-formed number that does not fit.
std::optional<int32_t> ParseDecimal(std::string_view text, bool& outOfRange) {
  outOfRange = false;
  const bool signed_ = !text.empty() && (text[0] == '-' || text[0] == '+');
  const bool negative = signed_ && text[0] == '-';
  std::string_view digits = signed_ ? text.substr(1) : text;
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    if (value <= INT64_C(1) << 40) value = value * 10 + (c - '0');  // large enough to be out of range
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) {
    outOfRange = true;
    return value < 0 ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

// ------------------------------------------------------------------ save --

void SaveSys::Save() {
  pel::PrefStore& store = pel::Prefs();
  store.SetInt(kKeyMeat, Manager->intMeat);
  SaveEnumParameter();
  SaveUnit();
  SaveBuild();
  SaveTutorial();
  // Written now rather than at the end of the frame, so that a refusal is
  // heard where the game saves; the store tries again at the next frame.
  if (!store.Commit()) pel::LogError("Save: the preference store refused to write the saved game");
}

void SaveSys::SaveEnumParameter() {
  Refused(SetStringArray(kKeyEnumParameter, MemberNames<EnumParameter>(static_cast<size_t>(EnumCount<EnumParameter>()))),
          kKeyEnumParameter);
}

void SaveSys::SaveUnit() {
  std::vector<std::string> texts;
  for (const pel::Ref<Unit>& ref : Manager->VillageMode->ListUnit) {
    const Unit* unit = ref.Get();
    if (!unit) continue;
    std::string text;
    for (EnumParameter p : EnumValues<EnumParameter>()) {
      const int32_t value = GetParameter(unit->ArrayParameter, p);
      // A slot is one character: a value that is not one digit would shift every later slot.
      const int32_t digit = std::clamp(value, 0, kDigitMax);
      if (digit != value) {
        pel::LogError("Save: villager " + std::to_string(texts.size()) + " has " + std::string(EnumName(p)) + " " +
                      std::to_string(value) + ", which is no digit; stored as " + std::to_string(digit));
      }
      text += static_cast<char>('0' + digit);
    }
    texts.push_back(std::move(text));
  }
  Refused(SetStringArray(kKeyArrayParameter, texts), kKeyArrayParameter);
}

void SaveSys::SaveBuild() {
  // The member name of each index itself, so that a faulty table row cannot
  // save a level under another building's name.
  const std::vector<int32_t>& levels = Manager->CsvSys->ArrayBuildFlag;
  Refused(SetStringArray(kKeyEnumBuild, MemberNames<EnumBuild>(levels.size())), kKeyEnumBuild);
  Refused(SetIntArray(kKeyBuildFlag, levels), kKeyBuildFlag);
}

void SaveSys::SaveTutorial() {
  const std::vector<int32_t>& flags = Manager->CsvSys->ArrayTutorialFlag;
  Refused(SetStringArray(kKeyEnumTutorial, MemberNames<EnumTutorial>(flags.size())), kKeyEnumTutorial);
  Refused(SetIntArray(kKeyTutorialFlag, flags), kKeyTutorialFlag);
}

// ------------------------------------------------------------------ load --

void SaveSys::Load() {
  LoadMeat();
  LoadUnit();
  LoadBuild();
  LoadTutorial();
  // With no villager and no meat nothing could ever be recruited or built.
  if (Manager->VillageMode->ListUnit.empty() && Manager->intMeat < 1) {
    pel::LogError("Load: no villager and " + std::to_string(Manager->intMeat) +
                  " meat restored; the new game's one meat is granted");
    Manager->intMeat = 1;
  }
}

void SaveSys::LoadMeat() {
  const pel::PrefValue* value = pel::Prefs().Find(kKeyMeat);
  if (!value) {
    Manager->intMeat = 0;
    return;
  }
  if (const int32_t* number = std::get_if<int32_t>(value)) {
    Manager->intMeat = *number;
    return;
  }
  const std::string& text = std::get<std::string>(*value);
  bool outOfRange = false;
  std::optional<int32_t> parsed = ParseDecimal(text, outOfRange);
  if (!parsed) {
    pel::LogError("Load: intMeat holds the text " + LogQuoted(text) + ", which is no number; read as 0");
    Manager->intMeat = 0;
  } else if (outOfRange) {
    pel::LogError("Load: intMeat holds " + LogQuoted(text) + ", which is outside 32 bits; read as " + std::to_string(*parsed));
    Manager->intMeat = *parsed;
  } else {
    pel::LogError("Load: intMeat is stored as the text " + LogQuoted(text) + "; read as " + std::to_string(*parsed));
    Manager->intMeat = *parsed;
  }
}

void SaveSys::LoadUnit() {
  VillageMode& village = *Manager->VillageMode;
  // Position k of a villager's text belongs to the k-th stored name. The map
  // is as long as the stored names, so every stored digit finds the slot of
  // its name and nothing indexes past either list.
  const std::vector<std::string> names = GetStringArray(kKeyEnumParameter);
  std::vector<EnumParameter> map(names.size(), EnumParameter::Nothing);
  std::vector<bool> named(static_cast<size_t>(EnumCount<EnumParameter>()), false);
  for (size_t k = 0; k < names.size(); ++k) {
    std::optional<EnumParameter> p = EnumParse<EnumParameter>(names[k]);
    if (!p) {
      pel::LogError("Load: ENUMPARAMETER name " + std::to_string(k) + " " + LogQuoted(names[k]) +
                    " is no parameter; its digit is skipped");
      continue;
    }
    if (named[static_cast<size_t>(ToInt(*p))] && *p != EnumParameter::Nothing) {
      pel::LogError("Load: ENUMPARAMETER names " + LogQuoted(names[k]) + " twice; the digit of name " +
                    std::to_string(k) + " is kept");
    }
    named[static_cast<size_t>(ToInt(*p))] = true;
    map[k] = *p;
  }

  struct Bound {
    EnumParameter slot;
    int max;
  };

  const std::vector<std::string> texts = GetStringArray(kKeyArrayParameter);
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string where = "Load: villager " + std::to_string(i) + " " + LogQuoted(texts[i]);
    const std::vector<std::string_view> chars = Utf16Units(texts[i]);
    if (chars.size() != map.size()) {
      pel::LogError(where + " has " + std::to_string(chars.size()) + " characters for " + std::to_string(map.size()) +
                    " stored names; " +
                    (chars.size() < map.size() ? "the slots past its end stay 0" : "the characters past the names are ignored"));
    }
    Unit* unit = village.PutUnit(village.UnitOriginal);
    // The hair style picks one of the villager's hair models.
    const int hairStyles = static_cast<int>(
        std::min(village.UnitOriginal->ArrayRendererHair.size(), unit->ArrayRendererHair.size()));
    const Bound bounds[] = {{EnumParameter::Rank, kRankMax},
                            {EnumParameter::Compatibility, kCompatibilityMax},
                            {EnumParameter::HairStyle, std::max(hairStyles - 1, 0)}};
    const size_t count = std::min(chars.size(), map.size());
    for (size_t k = 0; k < count; ++k) {
      if (map[k] == EnumParameter::Nothing) continue;
      const std::string_view c = chars[k];
      if (c.size() != 1 || c[0] < '0' || c[0] > '9') {
        pel::LogError(where + ": character " + std::to_string(k) + " (" + std::string(EnumName(map[k])) +
                      ") is no digit; that slot stays 0");
        continue;
      }
      SetParameter(unit->ArrayParameter, map[k], c[0] - '0');
    }
    for (const Bound& b : bounds) {
      const int32_t value = GetParameter(unit->ArrayParameter, b.slot);
      if (value <= b.max) continue;
      pel::LogError(where + ": " + std::string(EnumName(b.slot)) + " " + std::to_string(value) + " is above " +
                    std::to_string(b.max) + "; set to " + std::to_string(b.max));
      SetParameter(unit->ArrayParameter, b.slot, b.max);
    }
    village.SetUnitCommon(unit);
  }
}

void SaveSys::LoadBuild() {
  const std::vector<std::string> names = GetStringArray(kKeyEnumBuild);
  const std::vector<int32_t> levels = GetIntArray(kKeyBuildFlag);
  if (names.size() != levels.size()) {
    pel::LogError("Load: ENUMBUILD holds " + std::to_string(names.size()) + " names and INTBUILDFLAG " +
                  std::to_string(levels.size()) + " levels; only the pairs are read");
  }
  std::vector<int32_t>& flags = Manager->CsvSys->ArrayBuildFlag;
  for (size_t i = 0; i < names.size() && i < levels.size(); ++i) {
    std::optional<EnumBuild> b = EnumParse<EnumBuild>(names[i]);
    if (!b || ToInt(*b) >= static_cast<int>(flags.size())) {
      pel::LogError("Load: ENUMBUILD name " + LogQuoted(names[i]) + " is no building; its level is skipped");
      continue;
    }
    // A level names a rank of the building: it must stay within the table.
    const int32_t level = std::clamp(levels[i], 0, kBuildLevelMax);
    if (level != levels[i]) {
      pel::LogError("Load: " + names[i] + " level " + std::to_string(levels[i]) + " is outside 0-" +
                    std::to_string(kBuildLevelMax) + "; set to " + std::to_string(level));
    }
    flags[static_cast<size_t>(ToInt(*b))] = level;
  }
}

void SaveSys::LoadTutorial() {
  const std::vector<std::string> names = GetStringArray(kKeyEnumTutorial);
  const std::vector<int32_t> shown = GetIntArray(kKeyTutorialFlag);
  std::vector<int32_t>& flags = Manager->CsvSys->ArrayTutorialFlag;
  // A page that is no longer a member is skipped.
  for (size_t i = 0; i < names.size() && i < shown.size(); ++i) {
    std::optional<EnumTutorial> t = EnumParse<EnumTutorial>(names[i]);
    if (t && ToInt(*t) < static_cast<int>(flags.size())) flags[static_cast<size_t>(ToInt(*t))] = shown[i];
  }
}

}  // namespace game
