// GlProgram: a linked vertex + fragment program and its uniform lookups.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/gfx/gl.h"

namespace pel {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // Compiles and links; on failure logs the compiler's message and returns false.
  bool Build(const char* vertexSource, const char* fragmentSource, const char* name);
  // Build in two steps. Start hands the sources to the driver and asks for the
  // link without waiting for either; Finish reads the outcome. A browser's GPU
  // process compiles meanwhile, while the caller does other work, where asking
  // for a compile status at once would stall until that one compile is done.
  void Start(const char* vertexSource, const char* fragmentSource, const char* name);
  bool Started() const { return pending_ != 0; }
  bool Finish();
  void Release();
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);
  GLuint Id() const { return id_; }

 private:
  GLuint id_ = 0;
  // Between Start and Finish: the program being linked and its two shaders.
  GLuint pending_ = 0, vertex_ = 0, fragment_ = 0;
  std::string name_;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace pel
