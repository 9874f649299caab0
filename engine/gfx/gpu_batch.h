// GpuBatch: one vertex array with its vertex and index buffers, refilled from a
// CPU batch. The attribute layout is set once by the caller after Init().
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gfx/gl.h"

namespace pel {

class GpuBatch {
 public:
  GpuBatch() = default;
  GpuBatch(const GpuBatch&) = delete;
  GpuBatch& operator=(const GpuBatch&) = delete;
  ~GpuBatch();

  // Creates the buffers and leaves the vertex array bound for the layout calls.
  void Init();
  void Release();
  // Replaces the contents of a batch that stays as it is (GL_STATIC_DRAW).
  void Upload(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount);
  // Replaces the contents of a batch refilled every frame, sending only the
  // stretches that differ from what the buffers already hold. Returns the
  // bytes sent.
  size_t UploadChanged(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount);
  void Bind() const { glBindVertexArray(vao_); }
  size_t IndexCount() const { return indexCount_; }

  // Layout helpers, for the vertex array currently bound.
  static void Attribute(GLuint location, GLint size, GLenum type, bool normalized, GLsizei stride, size_t offset);
  // An integer attribute, read by the shader as int or uint.
  static void IntAttribute(GLuint location, GLint size, GLenum type, GLsizei stride, size_t offset);

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vertexCapacity_ = 0, indexCapacity_ = 0;
  size_t indexCount_ = 0;
  std::vector<uint8_t> vertexSent_, indexSent_;  // what the buffers hold, for UploadChanged
};

}  // namespace pel
