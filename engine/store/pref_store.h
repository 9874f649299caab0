// The preference store: typed values by key, kept in memory and committed as
// a whole at the end of each frame in which something changed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/pref_backend.h"
#include "engine/store/pref_file.h"

namespace pel {

class PrefStore {
 public:
  // An empty store that keeps nothing until it is opened.
  PrefStore() = default;

  // Loads DIR/prefs.dat (the folder is created when missing). False when the
  // folder cannot be made; the store is then empty and unsaved.
  bool OpenDir(const std::string& dir);
  // Loads the current bytes of the backend. A version that cannot be read is
  // set aside and logged, the backup is tried next, and failing both the store
  // starts empty. Changes made before are dropped.
  void Open(PrefBackend backend);
  // Empty, and nothing is ever written (a commit succeeds at once).
  void OpenInMemory();

  bool HasKey(std::string_view key) const;
  // The stored value when it is an int / a text; otherwise the fallback.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  // The value with its type, or null.
  const PrefValue* Find(std::string_view key) const;
  void SetInt(std::string_view key, int32_t value);
  void SetString(std::string_view key, std::string_view value);
  // False when there was no such key.
  bool DeleteKey(std::string_view key);
  // Every key, sorted bytewise.
  std::vector<std::string> Keys() const;
  const PrefMap& Values() const { return values; }

  // Writes the whole store when anything changed since the last commit; the
  // frame loop calls this once at the end of every frame. False when a write
  // failed, or when the store cannot write at all (its file could not be set
  // aside, its folder could not be made): the changes stay pending and the next
  // commit tries again.
  bool Commit();
  bool HasPendingChanges() const { return dirty; }

 private:
  void Set(std::string_view key, PrefValue value);
  // The decoded slot, or nothing when it is missing or was set aside.
  std::optional<PrefMap> Load(PrefSlot slot);

  PrefMap values;
  std::optional<PrefBackend> backend;
  bool dirty = false;
  bool writable = true;  // false while a file that could not be set aside sits where we would write
  bool writeFailed = false;  // a failed write is logged once until one succeeds
};

// The store the game reads and writes. In memory until a front-end opens it.
PrefStore& Prefs();

}  // namespace pel
