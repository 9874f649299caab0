#include "engine/gfx/gpu_batch.h"

namespace pel {

GpuBatch::~GpuBatch() { Release(); }

void GpuBatch::Init() {
  Release();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

void GpuBatch::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  vertexCapacity_ = indexCapacity_ = indexCount_ = 0;
}

void GpuBatch::Upload(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount,
                      GLenum usage) {
  indexCount_ = indexCount;
  if (!vao_ || indexCount == 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Growing buffers are reallocated with headroom; smaller contents reuse the storage.
  if (vertexBytes > vertexCapacity_ || usage == GL_STATIC_DRAW) {
    vertexCapacity_ = usage == GL_STATIC_DRAW ? vertexBytes : vertexBytes + vertexBytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, usage);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
  size_t indexBytes = indexCount * sizeof(uint32_t);
  if (indexBytes > indexCapacity_ || usage == GL_STATIC_DRAW) {
    indexCapacity_ = usage == GL_STATIC_DRAW ? indexBytes : indexBytes + indexBytes / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, usage);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
}

void GpuBatch::Attribute(GLuint location, GLint size, GLenum type, bool normalized, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

void GpuBatch::IntAttribute(GLuint location, GLint size, GLenum type, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribIPointer(location, size, type, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace pel
