#pragma once

#include <cassert>
#include <cstdint>
#include <utility>

namespace stage {

// Intrusive reference count: objects start with one reference held by their creator.
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref() = default;

  void retain() { ++count_; }
  // Drops one reference; the object deletes itself when none is left.
  void release() {
    assert(count_ > 0);
    if (--count_ == 0) delete this;
  }
  uint32_t referenceCount() const { return count_; }

 private:
  uint32_t count_ = 1;
};

// Holds one reference to a Ref-counted object.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  // Shares ownership: retains.
  explicit RefPtr(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  // Takes over the creator's reference without retaining.
  static RefPtr adopt(T* p) {
    RefPtr r;
    r.p_ = p;
    return r;
  }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
  ~RefPtr() { reset(); }
  RefPtr& operator=(RefPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const RefPtr& o) const { return p_ == o.p_; }

 private:
  T* p_ = nullptr;
};

// Creates a Ref-counted object owned by the returned pointer.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
  return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace stage
