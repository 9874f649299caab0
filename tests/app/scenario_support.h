// Scenario tests run the built game binary headless with a script in a fresh
// data folder and read its dumps.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pel::test {

struct RunResult {
  int exitCode = -1;
  std::vector<std::string> dumps;  // stdout lines that are JSON objects
  std::string out, err;
};

// A fresh data folder for one scenario; removed afterwards.
class Scenario {
 public:
  Scenario();
  ~Scenario();
  const std::string& dataDir() const { return dir_; }
  // pelmora --headless --data-dir DIR [extraArgs] --script <script>
  RunResult Run(const std::string& script, const std::string& extraArgs = "") const;
  // pelmora-prefs --data-dir DIR <args>: its stdout; the exit code in *code.
  std::string Prefs(const std::string& args, int* code = nullptr) const;

 private:
  std::string dir_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline Scenario::Scenario() {
  char tmpl[] = "/tmp/pelmora-scenario-XXXXXX";
  dir_ = mkdtemp(tmpl);
}

inline Scenario::~Scenario() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

inline RunResult Scenario::Run(const std::string& script, const std::string& extraArgs) const {
  std::string scriptPath = dir_ + "/script.txt";
  std::ofstream(scriptPath) << script;
  std::string outPath = dir_ + "/out.txt", errPath = dir_ + "/err.txt";
  std::string cmd = std::string("'") + PELMORA_BINARY + "' --headless --data-dir '" + dir_ + "' " + extraArgs +
                    " --script '" + scriptPath + "' >'" + outPath + "' 2>'" + errPath + "'";
  int status = std::system(cmd.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.front() == '{') r.dumps.push_back(line);
  return r;
}

inline std::string Scenario::Prefs(const std::string& args, int* code) const {
  std::string outPath = dir_ + "/prefs-out.txt";
  std::string cmd = std::string("'") + PELMORA_PREFS_BINARY + "' --data-dir '" + dir_ + "' " + args + " >'" +
                    outPath + "' 2>/dev/null";
  int status = std::system(cmd.c_str());
  if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ReadFile(outPath);
}

// The raw text of a top-level or nested key's value: a number, a string with
// its quotes, or a bracketed array/object.
inline std::string JsonField(const std::string& json, const std::string& key) {
  std::string needle = "\"" + key + "\":";
  size_t p = json.find(needle);
  if (p == std::string::npos) return "";
  p += needle.size();
  size_t q = p;
  int depth = 0;
  bool inString = false;
  for (; q < json.size(); ++q) {
    char c = json[q];
    if (inString) {
      if (c == '\\') ++q;
      else if (c == '"') {
        inString = false;
        if (depth == 0) return json.substr(p, q + 1 - p);
      }
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') ++depth;
    else if (c == ']' || c == '}') {
      if (depth == 0) break;
      if (--depth == 0) return json.substr(p, q + 1 - p);
    } else if (c == ',' && depth == 0) break;
  }
  return json.substr(p, q - p);
}

// The runner on a pair of pipes, as a driver program would hold it:
// pelmora --headless --interactive --data-dir DIR [args].
class Driver {
 public:
  Driver(const std::string& dataDir, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      std::vector<std::string> all = {PELMORA_BINARY, "--headless", "--interactive", "--data-dir", dataDir};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~Driver() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      Close();
    }
  }
  bool started() const { return pid_ > 0; }
  bool Send(const std::string& lines) {
    return write(toChild_, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
  }
  // The next line the runner prints, or nothing when none comes within
  // `seconds` (the runner holds its output back, or has ended).
  bool ReadLine(std::string& line, double seconds = 60) {
    line.clear();
    for (;;) {
      size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
      char chunk[65536];
      ssize_t n = read(fromChild_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  // Closes the runner's input and waits for it: its exit code.
  int Close() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    if (fromChild_ >= 0) close(fromChild_);
    fromChild_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  bool waited_ = false;
  std::string buffer_;
};

}  // namespace pel::test
