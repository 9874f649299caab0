// Ref<T>: a reference to something owned by a scene object. It tests as none
// once that object has been destroyed, so a stale reference is caught instead
// of followed.
#pragma once
#include <memory>

namespace pel {

// Shared by an object and everything it owns; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};
using LifeHandle = std::shared_ptr<LifeToken>;

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p, const LifeHandle& life) : ptr_(p), token_(life.get()), life_(life) {}

  T* Get() const {
    // While the handle has not expired its token is still there, so it is
    // read without locking the handle (two atomic operations a call).
    if (!ptr_ || life_.expired()) return nullptr;
    return token_->alive ? ptr_ : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() {
    ptr_ = nullptr;
    token_ = nullptr;
    life_.reset();
  }
  // Same target, or both none.
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* ptr_ = nullptr;
  const LifeToken* token_ = nullptr;  // life_'s token, read only while life_ has not expired
  std::weak_ptr<LifeToken> life_;
};

}  // namespace pel
