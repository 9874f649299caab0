#include "engine/gfx/gpu_batch.h"

#include <algorithm>
#include <cstring>

namespace pel {

namespace {

// Compared in blocks of this many bytes; dirty blocks this close are sent in one call.
constexpr size_t kBlock = 256;
constexpr size_t kBlocksJoined = 2;

// Brings the bound buffer `target` up to `data`, sending what differs from
// `sent` (its mirror). Grows the buffer with headroom when it must.
size_t Sync(GLenum target, const void* data, size_t bytes, size_t& capacity, std::vector<uint8_t>& sent) {
  if (bytes > capacity) {
    capacity = bytes + bytes / 2;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    sent.clear();
  }
  const auto* p = static_cast<const uint8_t*>(data);
  const size_t known = std::min(sent.size(), bytes);
  size_t total = 0;
  size_t first = 0, end = 0;  // the open run of dirty bytes, [first, end)
  bool open = false;
  for (size_t at = 0; at < bytes; at += kBlock) {
    const size_t blockEnd = std::min(bytes, at + kBlock);
    if (blockEnd <= known && std::memcmp(p + at, sent.data() + at, blockEnd - at) == 0) continue;
    if (open && at - end > kBlocksJoined * kBlock) {
      glBufferSubData(target, static_cast<GLintptr>(first), static_cast<GLsizeiptr>(end - first), p + first);
      total += end - first;
      open = false;
    }
    if (!open) first = at;
    open = true;
    end = blockEnd;
  }
  if (open) {
    glBufferSubData(target, static_cast<GLintptr>(first), static_cast<GLsizeiptr>(end - first), p + first);
    total += end - first;
  }
  sent.assign(p, p + bytes);
  return total;
}

}  // namespace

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
  vertexSent_.clear();
  indexSent_.clear();
}

void GpuBatch::Upload(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount) {
  indexCount_ = indexCount;
  if (!vao_ || indexCount == 0) return;
  vertexSent_.clear();
  indexSent_.clear();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t indexBytes = indexCount * sizeof(uint32_t);
  // Storage made with its contents in one call: a browser would otherwise
  // clear the new storage and then copy the contents over it.
  vertexCapacity_ = vertexBytes;
  indexCapacity_ = indexBytes;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STATIC_DRAW);
}

size_t GpuBatch::UploadChanged(const void* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexCount) {
  indexCount_ = indexCount;
  if (!vao_ || indexCount == 0) return 0;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t sent = Sync(GL_ARRAY_BUFFER, vertices, vertexBytes, vertexCapacity_, vertexSent_);
  return sent + Sync(GL_ELEMENT_ARRAY_BUFFER, indices, indexCount * sizeof(uint32_t), indexCapacity_, indexSent_);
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
