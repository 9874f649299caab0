#include "engine/store/pref_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace pel {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

PrefRead ReadFile(const std::string& path) {
  PrefRead result;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    result.status = errno == ENOENT ? PrefRead::Status::Missing : PrefRead::Status::Unreadable;
    result.reason = std::strerror(errno);
    return result;
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) result.bytes.append(buffer, n);
  if (std::ferror(f)) {
    result.status = PrefRead::Status::Unreadable;
    result.reason = std::strerror(errno);
    result.bytes.clear();
  } else {
    result.status = PrefRead::Status::Ok;
  }
  std::fclose(f);
  return result;
}

// Without this the renames may not survive a power cut even though the data does.
void SyncDir(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool WriteFileDurably(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

std::string SetFileAside(const std::string& path) {
  std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string target = base;
  for (int i = 1; Exists(target); ++i) target = base + "-" + std::to_string(i);
  return std::rename(path.c_str(), target.c_str()) == 0 ? target : "";
}

}  // namespace

PrefBackend FilePrefBackend(const std::string& dir) {
  std::string current = dir + "/prefs.dat";
  std::string backup = current + ".bak";
  std::string temp = current + ".tmp";
  auto path = [current, backup](PrefSlot slot) { return slot == PrefSlot::Current ? current : backup; };
  PrefBackend b;
  b.name = path;
  b.read = [path](PrefSlot slot) { return ReadFile(path(slot)); };
  b.write = [dir, current, backup, temp](const std::string& bytes) {
    if (!WriteFileDurably(temp, bytes)) {
      std::remove(temp.c_str());
      return false;
    }
    // prefs.dat is missing only between these two renames; opening then falls back to the backup.
    if (Exists(current) && std::rename(current.c_str(), backup.c_str()) != 0) return false;
    if (std::rename(temp.c_str(), current.c_str()) != 0) return false;
    SyncDir(dir);
    return true;
  };
  b.setAside = [path](PrefSlot slot) { return SetFileAside(path(slot)); };
  return b;
}

PrefBackend MemoryPrefBackend(std::shared_ptr<MemoryPrefs> memory) {
  auto slot = [memory](PrefSlot s) -> std::optional<std::string>& {
    return s == PrefSlot::Current ? memory->current : memory->backup;
  };
  PrefBackend b;
  b.name = [](PrefSlot s) { return s == PrefSlot::Current ? "memory" : "memory backup"; };
  b.read = [slot](PrefSlot s) {
    const std::optional<std::string>& bytes = slot(s);
    return bytes ? PrefRead{PrefRead::Status::Ok, *bytes, {}} : PrefRead{};
  };
  b.write = [memory](const std::string& bytes) {
    if (memory->failWrites) return false;
    ++memory->writes;
    if (memory->current) memory->backup = std::move(memory->current);
    memory->current = bytes;
    return true;
  };
  b.setAside = [memory, slot](PrefSlot s) {
    std::optional<std::string>& bytes = slot(s);
    if (!bytes) return std::string();
    memory->setAside.push_back(std::move(*bytes));
    bytes.reset();
    return "memory aside " + std::to_string(memory->setAside.size());
  };
  return b;
}

}  // namespace pel
