#include "engine/store/pref_store.h"

#include "engine/core/log.h"
#include "engine/store/data_dir.h"

namespace pel {

bool PrefStore::OpenDir(const std::string& dir) {
  if (!EnsureDir(dir)) {
    LogError("Cannot create the data folder " + dir + "; preferences will not be saved");
    OpenInMemory();
    writable = false;  // what is set from now on cannot reach a disk
    return false;
  }
  Open(FilePrefBackend(dir));
  return true;
}

void PrefStore::Open(PrefBackend b) {
  values.clear();
  dirty = false;
  writeFailed = false;
  writable = true;
  backend = std::move(b);
  std::optional<PrefMap> loaded = Load(PrefSlot::Current);
  if (!loaded) {
    // The current version is missing only after a crash between the renames
    // of a commit, or was set aside; the previous commit is better than nothing.
    loaded = Load(PrefSlot::Backup);
    if (loaded) LogWarning("Preferences restored from " + backend->name(PrefSlot::Backup));
  }
  if (loaded) values = std::move(*loaded);
}

std::optional<PrefMap> PrefStore::Load(PrefSlot slot) {
  PrefRead read = backend->read(slot);
  if (read.status == PrefRead::Status::Missing) return std::nullopt;
  PrefMap map;
  std::string error = read.reason.empty() ? "cannot be read" : read.reason;
  if (read.status == PrefRead::Status::Ok && DecodePrefFile(read.bytes, map, error)) return map;
  std::string path = backend->name(slot);
  std::string aside = backend->setAside(slot);
  if (aside.empty()) {
    // Writing now would destroy the only copy of whatever it holds.
    LogError("Preference file " + path + " is unusable (" + error + ") and could not be moved aside; " +
             "preferences will not be saved");
    writable = false;
    return std::nullopt;
  }
  LogError("Preference file " + path + " is unusable (" + error + "); moved it to " + aside);
  return std::nullopt;
}

void PrefStore::OpenInMemory() {
  values.clear();
  backend.reset();
  dirty = false;
  writeFailed = false;
  writable = true;
}

bool PrefStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

const PrefValue* PrefStore::Find(std::string_view key) const {
  auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
  const PrefValue* v = Find(key);
  const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  const PrefValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

void PrefStore::Set(std::string_view key, PrefValue value) {
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return;
  }
  dirty = true;
}

void PrefStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }

void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PrefStore::DeleteKey(std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return false;
  values.erase(it);
  dirty = true;
  return true;
}

std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  for (const auto& entry : values) keys.push_back(entry.first);
  return keys;
}

bool PrefStore::Commit() {
  if (!dirty) return true;
  // A store that cannot write (its file could not be set aside, or its folder
  // made) reports every change as not saved; it stays pending.
  if (!writable) return false;
  if (!backend) {
    dirty = false;
    return true;
  }
  if (!backend->write(EncodePrefFile(values))) {
    if (!writeFailed) LogError("Cannot write the preference file " + backend->name(PrefSlot::Current));
    writeFailed = true;
    return false;
  }
  dirty = false;
  writeFailed = false;
  return true;
}

PrefStore& Prefs() {
  static PrefStore store;
  return store;
}

}  // namespace pel
