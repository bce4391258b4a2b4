// Vibration: forwards to the installed backend, or to a silent one.
#include "game/platform/Vibration.h"

VibrationBackend& Vibration::Backend() {
  static VibrationBackend silent;
  return backend_ ? *backend_ : silent;
}

void Vibration::Init() { Backend().Initialize(); }
void Vibration::Vibrate() {
  if (enabled_) Backend().Pulse();
}
void Vibration::SetBackend(VibrationBackend* backend) { backend_ = backend; }
