// Light: a directional light that shines along its object's forward axis; surfaces are shaded
// per face (flat), which keeps the low-poly look.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
 public:
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  // Direction the light travels in world space (the object's forward axis).
  Vec3 Direction() const;

 private:
  friend void RegisterRenderComponents();
  Color color_{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity_ = 1.0f;
};

}  // namespace engine
