// Arbitrary bytes as a store file: opening must never crash, and whatever
// loads must save and load again to the same values and the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"

namespace {

void CheckFile(const std::string& bytes) {
  pel::PrefMap decoded;
  std::string error;
  bool usable = pel::DecodePrefFile(bytes, decoded, error);

  auto memory = std::make_shared<pel::MemoryPrefs>();
  memory->current = bytes;
  pel::PrefStore store;
  store.Open(pel::MemoryPrefBackend(memory));
  // An unusable file is set aside untouched and the store starts empty.
  if (usable != (store.Values() == decoded && memory->setAside.empty())) std::abort();
  if (!usable && (memory->setAside != std::vector<std::string>{bytes})) std::abort();
  if (!usable) return;

  // Re-save through sets and a commit: the canonical bytes load to the same
  // values and encode unchanged.
  auto copy = std::make_shared<pel::MemoryPrefs>();
  pel::PrefStore writer;
  writer.Open(pel::MemoryPrefBackend(copy));
  for (const auto& [key, value] : decoded) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) writer.SetInt(key, *i);
    else writer.SetString(key, std::get<std::string>(value));
  }
  if (!writer.Commit() || (!decoded.empty() && !copy->current)) std::abort();
  pel::PrefStore again;
  again.Open(pel::MemoryPrefBackend(copy));
  if (again.Values() != decoded) std::abort();
  if (copy->current && pel::EncodePrefFile(again.Values()) != *copy->current) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pel::SetLogEcho(false);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckFile(bytes);
  // Random bytes rarely carry a matching checksum: also try them as a body
  // under a header that agrees with it, so that the record reader is reached.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(pel::Crc32(bytes)));
  CheckFile("PELMORA-PREFS 1 " + std::to_string(bytes.size()) + " " + crc + "\n" + bytes);
  pel::DrainLog();
  return 0;
}
