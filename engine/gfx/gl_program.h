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
  void Release();
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);
  GLuint Id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace pel
