// Blocks of one size and alignment, handed out from chunks kept side by side:
// things of one kind made one after another lie next to each other in memory,
// so that a pass over them in the order they were made reads on in step
// instead of jumping across the heap. A block given back is handed out
// again first. Chunks are kept until the pool goes.
//
// Under AddressSanitizer every block is its own allocation, so that a use
// after free is still caught.
#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PEL_BLOCK_POOL_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEL_BLOCK_POOL_PLAIN 1
#endif
#endif

namespace pel {

class BlockPool {
 public:
  BlockPool(size_t size, size_t align)
      : align_(align < alignof(void*) ? alignof(void*) : align),
        size_((RoundUp(size < sizeof(void*) ? sizeof(void*) : size, align_))) {}
  ~BlockPool() {
    for (void* c : chunks_) ::operator delete(c, std::align_val_t(align_));
  }
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // A T made in a block of this pool (its size and alignment are the pool's
  // own), and one ended and its block given back.
  template <typename T>
  T* New() {
    void* b = Take();
    try {
      return new (b) T();
    } catch (...) {
      Give(b);
      throw;
    }
  }
  template <typename T>
  void Delete(T* p) {
    p->~T();
    Give(p);
  }

  void* Take() {
#ifdef PEL_BLOCK_POOL_PLAIN
    return ::operator new(size_, std::align_val_t(align_));
#else
    if (free_) {
      void* b = free_;
      free_ = *static_cast<void**>(b);
      return b;
    }
    if (next_ == end_) Grow();
    void* b = next_;
    next_ += size_;
    return b;
#endif
  }
  void Give(void* b) {
#ifdef PEL_BLOCK_POOL_PLAIN
    ::operator delete(b, std::align_val_t(align_));
#else
    *static_cast<void**>(b) = free_;
    free_ = b;
#endif
  }

 private:
  static size_t RoundUp(size_t n, size_t a) { return (n + a - 1) / a * a; }
  void Grow() {
    // Chunks grow with the pool, from a few blocks to about 64 KB.
    size_t blocks = chunks_.empty() ? 8 : std::min<size_t>(chunkBlocks_ * 2, kMaxChunkBytes / size_ + 1);
    chunkBlocks_ = blocks;
    void* c = ::operator new(blocks * size_, std::align_val_t(align_));
    chunks_.push_back(c);
    next_ = static_cast<char*>(c);
    end_ = next_ + blocks * size_;
  }
  static constexpr size_t kMaxChunkBytes = 64 * 1024;
  size_t align_, size_;
  void* free_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  size_t chunkBlocks_ = 0;
  std::vector<void*> chunks_;
};

}  // namespace pel
