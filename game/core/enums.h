// The game's seven enumerations and the conversions between their values and
// member names. Names matter at run time: they are written into the saved game,
// stand in the first column of the data tables and name buttons and clones.
//
// Each enumeration has one name table (EnumNames<E>::names, in value order);
// the conversions below are written once for all of them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class EnumMode : int32_t { Hunt = 0, Village = 1 };

enum class EnumMove : int32_t {
  Nothing = 0,
  Tween = 1,
  Observation = 2,
  Chase = 3,
  Rest = 4,
  Get = 5,
  GoVillage = 6,
  Free = 7,
  Conversation = 8,
  Caution = 9,
  Death = 10,
};

enum class EnumParameter : int32_t {
  Nothing = 0,
  Dash = 1,
  Discernment = 2,
  Stamina = 3,
  Toughness = 4,
  Compatibility = 5,
  Rank = 6,
  HairStyle = 7,
  Evaluation = 8,
};

enum class EnumAnimal : int32_t { Nothing = 0, DwarfPronghorn = 1, Rabbit = 2, AncientBison = 3 };

enum class EnumBuild : int32_t { Nothing = 0, FirePlace = 1, TrainingPlace = 2, MeetingPlace = 3, Tower = 4 };

enum class EnumTutorial : int32_t {
  Nothing = 0,
  Start = 1,
  AddUnit = 2,
  HuntMode = 3,
  Build = 4,
  ParameterDiscernment = 5,
  ParameterStamina = 6,
  Caution = 7,
  ParameterStaminaAnimal = 8,
  Fatigue = 9,
  LockAnimal = 10,
  Hit = 11,
  Get = 12,
  Conversation = 13,
  Exile = 14,
  DownHierarchy = 15,
};

enum class EnumButton : int32_t {
  Nothing = 0,
  ButtonSwichSelect = 1,
  ButtonAddUnit = 2,
  ButtonBuild = 3,
  ButtonHunt = 4,
  ButtonCloseTableCommon = 5,
  ButtonStopHunt = 6,
  ButtonSelectUnit = 7,
  ButtonOutAnimal = 8,
  ButtonTutorial = 9,
  ButtonTest = 10,
};

// Member names in value order; entry v names the member of value v.
template <class E>
struct EnumNames;

template <>
struct EnumNames<EnumMode> {
  static constexpr std::string_view names[] = {"Hunt", "Village"};
};
template <>
struct EnumNames<EnumMove> {
  static constexpr std::string_view names[] = {"Nothing", "Tween",     "Observation", "Chase",
                                               "Rest",    "Get",       "GoVillage",   "Free",
                                               "Conversation", "Caution", "Death"};
};
template <>
struct EnumNames<EnumParameter> {
  static constexpr std::string_view names[] = {"Nothing",       "Dash", "Discernment", "Stamina", "Toughness",
                                               "Compatibility", "Rank", "HairStyle",   "Evaluation"};
};
template <>
struct EnumNames<EnumAnimal> {
  static constexpr std::string_view names[] = {"Nothing", "DwarfPronghorn", "Rabbit", "AncientBison"};
};
template <>
struct EnumNames<EnumBuild> {
  static constexpr std::string_view names[] = {"Nothing", "FirePlace", "TrainingPlace", "MeetingPlace", "Tower"};
};
template <>
struct EnumNames<EnumTutorial> {
  static constexpr std::string_view names[] = {"Nothing",
                                               "Start",
                                               "AddUnit",
                                               "HuntMode",
                                               "Build",
                                               "ParameterDiscernment",
                                               "ParameterStamina",
                                               "Caution",
                                               "ParameterStaminaAnimal",
                                               "Fatigue",
                                               "LockAnimal",
                                               "Hit",
                                               "Get",
                                               "Conversation",
                                               "Exile",
                                               "DownHierarchy"};
};
template <>
struct EnumNames<EnumButton> {
  static constexpr std::string_view names[] = {"Nothing",
                                               "ButtonSwichSelect",
                                               "ButtonAddUnit",
                                               "ButtonBuild",
                                               "ButtonHunt",
                                               "ButtonCloseTableCommon",
                                               "ButtonStopHunt",
                                               "ButtonSelectUnit",
                                               "ButtonOutAnimal",
                                               "ButtonTutorial",
                                               "ButtonTest"};
};

template <class E>
constexpr int32_t ToInt(E value) {
  return static_cast<int32_t>(value);
}

// Number of members; values run from 0 to EnumCount() - 1 without gaps.
template <class E>
constexpr int EnumCount() {
  return static_cast<int>(std::size(EnumNames<E>::names));
}

// The member of an integer value, or nothing outside 0 .. EnumCount() - 1.
template <class E>
constexpr std::optional<E> EnumFromInt(int32_t value) {
  if (value < 0 || value >= EnumCount<E>()) return std::nullopt;
  return static_cast<E>(value);
}

// Member name of a value; empty for a value that names no member.
template <class E>
constexpr std::string_view EnumName(E value) {
  const int32_t v = ToInt(value);
  if (v < 0 || v >= EnumCount<E>()) return {};
  return EnumNames<E>::names[v];
}

// The member whose name is exactly `name` (case-sensitive), or nothing.
template <class E>
constexpr std::optional<E> EnumParse(std::string_view name) {
  for (int v = 0; v < EnumCount<E>(); ++v) {
    if (EnumNames<E>::names[v] == name) return static_cast<E>(v);
  }
  return std::nullopt;
}

template <class E>
constexpr bool EnumIsDefined(std::string_view name) {
  return EnumParse<E>(name).has_value();
}

// Every member in ascending order of value.
template <class E>
constexpr std::array<E, EnumCount<E>()> EnumValues() {
  std::array<E, EnumCount<E>()> all{};
  for (int v = 0; v < EnumCount<E>(); ++v) all[v] = static_cast<E>(v);
  return all;
}

// The name tables must end at each enumeration's last member.
static_assert(EnumCount<EnumMode>() == ToInt(EnumMode::Village) + 1);
static_assert(EnumCount<EnumMove>() == ToInt(EnumMove::Death) + 1);
static_assert(EnumCount<EnumParameter>() == ToInt(EnumParameter::Evaluation) + 1);
static_assert(EnumCount<EnumAnimal>() == ToInt(EnumAnimal::AncientBison) + 1);
static_assert(EnumCount<EnumBuild>() == ToInt(EnumBuild::Tower) + 1);
static_assert(EnumCount<EnumTutorial>() == ToInt(EnumTutorial::DownHierarchy) + 1);
static_assert(EnumCount<EnumButton>() == ToInt(EnumButton::ButtonTest) + 1);

}  // namespace game
