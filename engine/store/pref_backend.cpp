#include "engine/store/pref_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

namespace pel {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The header line is short: "PELMORA-PREFS 1 <length> <crc>". Reading stops at
// the length it announces (plus one byte, so that a longer file is seen as one),
// and a file announcing more than this is not read at all.
constexpr size_t kHeaderMax = 64;
constexpr uint64_t kBodyMax = 64u << 20;

// The body length the header announces, if the bytes start with a header.
std::optional<uint64_t> AnnouncedLength(const std::string& head) {
  size_t newline = head.find('\n');
  if (newline == std::string::npos) return std::nullopt;
  // The third field of the line.
  size_t a = head.find(' ');
  size_t b = a == std::string::npos ? a : head.find(' ', a + 1);
  size_t c = b == std::string::npos ? b : head.find(' ', b + 1);
  if (c == std::string::npos || c > newline) return std::nullopt;
  uint64_t v = 0;
  for (size_t i = b + 1; i < c; ++i) {
    if (head[i] < '0' || head[i] > '9') return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(head[i] - '0');
    if (v > kBodyMax) return v;  // too long to read; no need for the rest of the digits
  }
  return v;
}

bool ReadSome(int fd, size_t want, std::string& into) {
  char buffer[65536];
  while (want > 0) {
    ssize_t n = read(fd, buffer, want < sizeof buffer ? want : sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    into.append(buffer, static_cast<size_t>(n));
    want -= static_cast<size_t>(n);
  }
  return true;
}

PrefRead ReadFile(const std::string& path) {
  PrefRead result;
  // Non-blocking, so that a FIFO in the file's place cannot hang the start.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.status = errno == ENOENT ? PrefRead::Status::Missing : PrefRead::Status::Unreadable;
    result.reason = std::strerror(errno);
    return result;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.status = PrefRead::Status::Unreadable;
    result.reason = "not a regular file";
    close(fd);
    return result;
  }
  bool ok = ReadSome(fd, kHeaderMax, result.bytes);
  if (ok) {
    std::optional<uint64_t> length = AnnouncedLength(result.bytes);
    if (length && *length <= kBodyMax) {
      const size_t total = result.bytes.find('\n') + 1 + static_cast<size_t>(*length) + 1;
      if (total > result.bytes.size()) ok = ReadSome(fd, total - result.bytes.size(), result.bytes);
    } else if (length) {
      result.status = PrefRead::Status::Unreadable;
      result.reason = "announces a body of " + std::to_string(*length) + " bytes";
      result.bytes.clear();
      close(fd);
      return result;
    }
  }
  if (!ok) {
    result.status = PrefRead::Status::Unreadable;
    result.reason = std::strerror(errno);
    result.bytes.clear();
  } else {
    result.status = PrefRead::Status::Ok;
  }
  close(fd);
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
    // A failed rename leaves no temporary file behind.
    if (Exists(current) && std::rename(current.c_str(), backup.c_str()) != 0) {
      std::remove(temp.c_str());
      return false;
    }
    if (std::rename(temp.c_str(), current.c_str()) != 0) {
      std::remove(temp.c_str());
      return false;
    }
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
