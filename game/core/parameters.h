// The parameter array of a villager or an animal: one int per EnumParameter
// member, indexed by its value. Every read and write of a slot goes through
// these helpers, so that an array of the wrong length never indexes past its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/enums.h"

namespace game {

using ParameterArray = std::vector<int32_t>;

// One zeroed slot per EnumParameter member.
inline ParameterArray NewParameterArray() { return ParameterArray(static_cast<size_t>(EnumCount<EnumParameter>()), 0); }

// The slot's value; 0 when the array is too short to hold it.
inline int32_t GetParameter(const ParameterArray& a, EnumParameter p) {
  const size_t i = static_cast<size_t>(ToInt(p));
  return i < a.size() ? a[i] : 0;
}

// Writes the slot, growing a short array to the member count first.
inline void SetParameter(ParameterArray& a, EnumParameter p, int32_t value) {
  const size_t i = static_cast<size_t>(ToInt(p));
  if (a.size() <= i) a.resize(static_cast<size_t>(EnumCount<EnumParameter>()), 0);
  a[i] = value;
}

inline void AddParameter(ParameterArray& a, EnumParameter p, int32_t delta) { SetParameter(a, p, GetParameter(a, p) + delta); }

}  // namespace game
