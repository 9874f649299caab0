// Arbitrary text as the stored value of an array key, read by both decoders:
// no crash, and whatever reads back stores and reads again unchanged.
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "game/save/pref_array.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pel::SetLogEcho(false);
  pel::DrainLog();
  const std::string value(reinterpret_cast<const char*>(data), size);
  pel::PrefStore store;
  store.OpenInMemory();
  store.SetString("k", value);

  std::vector<std::string> texts = game::GetStringArray("k", store);
  std::vector<int32_t> ints = game::GetIntArray("k", store);

  // Every entry read is UTF-8 of at most 255 UTF-16 units, so it stores again.
  if (!texts.empty()) {
    if (!game::SetStringArray("k2", texts, store) || game::GetStringArray("k2", store) != texts) std::abort();
    // The stored form is the input up to the end of the last entry.
    const std::string& again = store.GetString("k2");
    if (value.compare(0, again.size(), again) != 0) std::abort();
  }
  // Strict Base64 and an exact block length leave one spelling per array.
  if (!ints.empty()) {
    if (!game::SetIntArray("k3", ints, store) || store.GetString("k3") != value) std::abort();
  }
  pel::DrainLog();
  return 0;
}
