/*
 * Compiles and links shader programs in two phases and caches their uniform locations. Start drops
 * whatever was held and issues the driver calls without querying a result; Finish asks for the
 * link status and, on success, moves the pending program into id_. The GL calls need a current
 * context, also when the destructor releases a held program.
 */
#include "engine/gfx/gl_program.h"

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace pel {

namespace {

GLuint StartCompile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// True when the shader compiled; otherwise logs the compiler's message.
bool Compiled(GLuint s, GLenum type, const std::string& name) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  // At least one zeroed byte, so data() is a terminated string even when the driver reports no
  // log.
  std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
  glGetShaderInfoLog(s, len, nullptr, log.data());
  LogError("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log.data());
  return false;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
  if (pending_) glDeleteProgram(pending_);
  if (vertex_) glDeleteShader(vertex_);
  if (fragment_) glDeleteShader(fragment_);
  pending_ = vertex_ = fragment_ = 0;
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  // Locations belong to the deleted program; the next link may number them differently.
  uniforms_.clear();
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, const char* name) {
  Start(vertexSource, fragmentSource, name);
  return Finish();
}

void GlProgram::Start(const char* vertexSource, const char* fragmentSource, const char* name) {
  Release();
  name_ = name;
  vertex_ = StartCompile(GL_VERTEX_SHADER, vertexSource);
  fragment_ = StartCompile(GL_FRAGMENT_SHADER, fragmentSource);
  // Linking shaders that failed to compile fails too; Finish tells which.
  pending_ = glCreateProgram();
  glAttachShader(pending_, vertex_);
  glAttachShader(pending_, fragment_);
  glLinkProgram(pending_);
}

bool GlProgram::Finish() {
  // With nothing pending, the answer is whether a linked program is already held, so a repeated
  // call gives the same result.
  if (!pending_) return id_ != 0;
  GLuint p = pending_;
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) {
    id_ = p;
  } else {
    // The compilers' messages first: they name the line at fault.
    bool compiled = Compiled(vertex_, GL_VERTEX_SHADER, name_);
    // Compiled stands left of && so that the fragment log is printed even when the vertex shader
    // failed too.
    compiled = Compiled(fragment_, GL_FRAGMENT_SHADER, name_) && compiled;
    if (compiled) {
      GLint len = 0;
      glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
      std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
      glGetProgramInfoLog(p, len, nullptr, log.data());
      LogError("program " + name_ + ": " + log.data());
    }
    glDeleteProgram(p);
  }
  // A shader still attached is only flagged here and goes when its program does, so the linked
  // program keeps working.
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  pending_ = vertex_ = fragment_ = 0;
  return ok != 0;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, name);
  // A location of -1, for a name that is not an active uniform, is cached too; GL ignores uniform
  // values set on it.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace pel
