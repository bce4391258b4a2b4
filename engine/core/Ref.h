// Ref: a handle to a scene object or component that reads as empty once its target is destroyed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Assert.h"

namespace engine {

// Raised when an empty handle is used: the engine logs it at the hook boundary.
class NullReferenceError : public std::runtime_error {
 public:
  explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// Shared between a live engine object and every handle to it. The object marks it dead when it
// is destroyed; the block itself lives until the last handle lets go. Not thread-safe on purpose:
// all game code runs on the main thread.
struct LifeBlock {
  uint32_t refs = 1;
  bool alive = true;
  void Retain() { ++refs; }
  void Release() {
    TIPTOE_ASSERT(refs > 0, "a handle's life block released more often than retained");
    if (--refs == 0) delete this;
  }
};

// Base of everything a handle can point at (scene objects and components).
class Object {
 public:
  Object() : life_(new LifeBlock) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    life_->alive = false;
    life_->Release();
  }
  LifeBlock* Life() const { return life_; }
  // False from the moment the engine has destroyed the object (its hooks have run).
  bool IsAlive() const { return life_->alive; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  LifeBlock* life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }
  Ref(const Ref& other) { Assign(other.ptr_, other.life_); }
  template <class U>
  Ref(const Ref<U>& other) {
    Assign(other.Get(), other.Get() ? other.Get()->Life() : nullptr);
  }
  Ref(Ref&& other) noexcept : ptr_(other.ptr_), life_(other.life_) {
    other.ptr_ = nullptr;
    other.life_ = nullptr;
  }
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      LifeBlock* old = life_;
      Assign(other.ptr_, other.life_);
      if (old) old->Release();
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      if (life_) life_->Release();
      ptr_ = other.ptr_;
      life_ = other.life_;
      other.ptr_ = nullptr;
      other.life_ = nullptr;
    }
    return *this;
  }
  ~Ref() {
    if (life_) life_->Release();
  }

  void Reset(T* target = nullptr) {
    LifeBlock* old = life_;
    ptr_ = nullptr;
    life_ = nullptr;
    if (target) Assign(target, target->Life());
    if (old) old->Release();
  }

  // The target, or nullptr when the handle is empty or its target was destroyed.
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  // Checked access: using an empty handle throws instead of touching freed memory.
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  T& Checked() const {
    T* p = Get();
    if (!p) throw NullReferenceError("empty reference used");
    return *p;
  }

  // A handle to the same target as another type (empty when it is not one).
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  void Assign(T* p, LifeBlock* life) {
    ptr_ = p;
    life_ = life;
    if (life_) life_->Retain();
  }
  T* ptr_ = nullptr;
  LifeBlock* life_ = nullptr;
};

}  // namespace engine
