// TapDetector: taps on 3D objects: a primary-pointer press and release on the same collider (by
// the ray from the drawing camera through the pointer) calls OnTap on that object's components.
// Widgets that take the pointer shield what lies behind them.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Runtime;

class TapDetector {
 public:
  // The collider under a screen point, or nullptr.
  using Picker = std::function<Collider*(Vec2 screen)>;

  explicit TapDetector(Runtime& runtime);

  // The ray from the drawing camera through the point, against every layer but "Ignore Raycast"
  // (2), triggers included; nullptr without a camera or a hit.
  static Collider* PickWithDrawingCamera(Runtime& runtime, Vec2 screen);
  // Replaces the picking (tests, or a game with its own rules).
  void SetPicker(Picker picker) { picker_ = std::move(picker); }

  void OnPress(Vec2 screen, bool overWidget);
  void OnRelease(Vec2 screen, bool overWidget);

 private:
  Runtime& runtime_;
  Picker picker_;
  Ref<Collider> pressed_;
};

}  // namespace engine
