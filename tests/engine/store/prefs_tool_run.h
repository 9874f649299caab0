// Runs the built pelmora-prefs binary and collects what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pel {

struct ToolRun {
  int exit;
  std::string out;
};

enum class ToolStderr { Dropped, Merged };

// `dataDir` empty runs the tool without --data-dir. Arguments pass through the
// shell in single quotes.
inline ToolRun RunPrefsTool(const std::string& dataDir, const std::vector<std::string>& args,
                            ToolStderr err = ToolStderr::Dropped) {
  std::string command = "'" PELMORA_PREFS_BINARY "'";
  if (!dataDir.empty()) command += " --data-dir '" + dataDir + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += err == ToolStderr::Merged ? " 2>&1" : " 2>/dev/null";
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace pel
