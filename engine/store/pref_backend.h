// Where the bytes of the preference store live: a file in the data folder
// (desktop, headless, tools), the browser's local storage (web) or memory
// (tests). The store only ever reads or replaces the whole bytes.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pel {

// The current bytes, and the previous version kept beside them.
enum class PrefSlot { Current, Backup };

struct PrefRead {
  enum class Status { Missing, Ok, Unreadable };
  Status status = Status::Missing;
  std::string bytes;   // when Ok
  std::string reason;  // when Unreadable, for the log line
};

struct PrefBackend {
  // A slot's name for log lines: a path, or a local-storage key.
  std::function<std::string(PrefSlot)> name;
  std::function<PrefRead(PrefSlot)> read;
  // Durably replaces Current with these bytes; the old Current becomes Backup.
  std::function<bool(const std::string& bytes)> write;
  // Moves a slot that cannot be read out of the way without changing its bytes;
  // returns the name it now has, or "" when it could not be moved.
  std::function<std::string(PrefSlot)> setAside;
};

// DIR/prefs.dat, its backup DIR/prefs.dat.bak, written through DIR/prefs.dat.tmp;
// a bad file becomes DIR/prefs.dat.corrupt-<unix time> (or .bak.corrupt-…).
PrefBackend FilePrefBackend(const std::string& dir);

// Keeps the bytes in memory; tests look at and change them through this.
struct MemoryPrefs {
  std::optional<std::string> current, backup;
  std::vector<std::string> setAside;  // bytes moved aside, oldest first
  int writes = 0;
  bool failWrites = false;
};
PrefBackend MemoryPrefBackend(std::shared_ptr<MemoryPrefs> memory);

// The browser's local storage, key "pelmora.prefs", the bytes in Base64.
// Defined only in the web build (engine/platform/web/store_web.cpp).
PrefBackend WebPrefBackend();

}  // namespace pel
