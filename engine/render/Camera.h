// Camera: a perspective view of the scene (vertical field of view, clip planes, background), and
// the mapping between world points and screen pixels that taps and tests use.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Runtime;

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Screen positions are in window pixels with the origin at the bottom-left corner and y up, the
// same convention as pointer events.
class Camera : public Component {
 public:
  // Vertical field of view in degrees, clamped to [1, 179].
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float NearClipPlane() const { return nearClip_; }
  void SetNearClipPlane(float d) { nearClip_ = d; }
  float FarClipPlane() const { return farClip_; }
  void SetFarClipPlane(float d) { farClip_ = d; }
  const Color& BackgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }
  // Among enabled cameras the one with the highest depth draws (the first in scene order on ties).
  float Depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }

  // World to camera space: x right, y up, z forward (left-handed); scale is ignored.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;

  // Pixel position (x, y) and distance in front of the camera (z, negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const;
  // The ray from the camera through a pixel, starting on the near plane.
  Ray ScreenPointToRay(const Vec2& pixel, int screenWidth, int screenHeight) const;
  // The same with the renderer's current screen size (the window, or the headless screen size).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Ray ScreenPointToRay(const Vec2& pixel) const;

  // The first enabled camera on an active object of the loaded scenes; nullptr when none.
  static Camera* Main();
  static Camera* Main(Runtime& runtime);
  // The camera that draws: highest depth, first in scene order on ties; nullptr when none.
  static Camera* Drawing(Runtime& runtime);

 private:
  friend void RegisterRenderComponents();
  float fieldOfView_ = 60.0f;
  float nearClip_ = 0.3f;
  float farClip_ = 1000.0f;
  Color background_{0.19f, 0.30f, 0.47f, 1.0f};
  float depth_ = 0.0f;
};

}  // namespace engine
