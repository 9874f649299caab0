// The preference store's bytes in the browser's local storage: key
// "pelmora.prefs", the backup under "pelmora.prefs.bak", each as Base64 text
// because local storage holds strings, not bytes.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <ctime>

#include "engine/core/base64.h"
#include "engine/store/pref_backend.h"

// Length in bytes of the stored text, -1 when the key is missing or storage is blocked.
EM_JS(int, pel_storage_length, (const char* key), {
  try {
    var v = localStorage.getItem(UTF8ToString(key));
    return v === null ? -1 : lengthBytesUTF8(v);
  } catch (e) {
    return -1;
  }
});

// Copies the stored text (NUL-terminated) into a buffer of `size` bytes.
EM_JS(void, pel_storage_copy, (const char* key, char* buffer, int size), {
  var v = localStorage.getItem(UTF8ToString(key)) || "";
  stringToUTF8(v, buffer, size);
});

// 1 on success; 0 when storage is full or blocked.
EM_JS(int, pel_storage_set, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, pel_storage_remove, (const char* key), {
  try {
    localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});

namespace pel {

namespace {

constexpr const char* kCurrentKey = "pelmora.prefs";
constexpr const char* kBackupKey = "pelmora.prefs.bak";

std::string KeyOf(PrefSlot slot) { return slot == PrefSlot::Current ? kCurrentKey : kBackupKey; }

std::optional<std::string> GetText(const std::string& key) {
  int length = pel_storage_length(key.c_str());
  if (length < 0) return std::nullopt;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  pel_storage_copy(key.c_str(), text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

PrefRead Read(PrefSlot slot) {
  std::optional<std::string> text = GetText(KeyOf(slot));
  if (!text) return PrefRead{};
  std::optional<std::string> bytes = Base64Decode(*text);
  // Text that is not Base64 cannot be our file; the store sets it aside like any bad file.
  if (!bytes) return PrefRead{PrefRead::Status::Unreadable, {}, "not Base64 text"};
  return PrefRead{PrefRead::Status::Ok, std::move(*bytes), {}};
}

bool Write(const std::string& bytes) {
  std::optional<std::string> previous = GetText(kCurrentKey);
  if (previous && !pel_storage_set(kBackupKey, previous->c_str())) return false;
  return pel_storage_set(kCurrentKey, Base64Encode(bytes).c_str()) != 0;
}

std::string SetAside(PrefSlot slot) {
  std::string key = KeyOf(slot);
  std::optional<std::string> text = GetText(key);
  if (!text) return "";
  std::string base = key + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string target = base;
  for (int i = 1; GetText(target); ++i) target = base + "-" + std::to_string(i);
  if (!pel_storage_set(target.c_str(), text->c_str())) return "";
  pel_storage_remove(key.c_str());
  return "localStorage " + target;
}

}  // namespace

PrefBackend WebPrefBackend() {
  PrefBackend b;
  b.name = [](PrefSlot slot) { return "localStorage " + KeyOf(slot); };
  b.read = Read;
  b.write = Write;
  b.setAside = SetAside;
  return b;
}

}  // namespace pel
#endif  // __EMSCRIPTEN__
