// Vibration: the device's vibration service (initialise once; a short pulse), behind a swappable backend.
#pragma once

// What a device offers. The default backend does nothing, so desktop and headless runs need none;
// the application installs one over SDL haptics where a device has it.
class VibrationBackend {
 public:
  virtual ~VibrationBackend() = default;
  virtual void Initialize() {}
  virtual void Pulse() {}
};

class Vibration {
 public:
  // The level flow initialises the service when it starts.
  static void Init();
  // A short pulse (a cannon shot); nothing while the player has turned vibration off.
  static void Vibrate();
  static bool Enabled() { return enabled_; }
  static void SetEnabled(bool on) { enabled_ = on; }
  // Not owned; nullptr restores the silent default.
  static void SetBackend(VibrationBackend* backend);

 private:
  static VibrationBackend& Backend();
  static inline VibrationBackend* backend_ = nullptr;
  static inline bool enabled_ = true;
};
