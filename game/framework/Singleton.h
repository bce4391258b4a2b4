// Singleton: the single instance of a plain object, made on first use and kept for the whole run.
#pragma once

// One slot per derived class T (the static member is per instantiation). The instance is never
// released: it outlives every scene, and nothing may find it gone during shutdown.
template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T& Instance() {
    if (!instance) {
      instance = new T();
      instance->Initialize();
    }
    return *instance;
  }

  // Marks the instance initialized the first time; subclasses may do more.
  virtual void Initialize() {
    if (!initialized) initialized = true;
  }

  // Empty: calling it only makes the instance exist early.
  virtual void Preload() {}

  bool Initialized() const { return initialized; }

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;

  bool initialized = false;

 private:
  static inline T* instance = nullptr;
};
