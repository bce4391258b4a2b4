// Camera: view and projection matrices and the world/screen mapping.
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }

// Rotation and translation alone can always be inverted, even if the object's scale is zero.
Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

// The limits keep the near plane positive and the far plane beyond it, since the projection
// divides by their difference. Depth maps to the -1 to 1 clip range.
Mat4 Camera::ProjectionMatrix(float aspect) const {
  const float nearPlane = std::max(nearClip_, 1e-4f);
  const float farPlane = std::max(farClip_, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int w, int h) const {
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(aspect) * view;
  // A point level with the camera has a w near zero and no usable pixel, so x and y are returned
  // as 0.
  if (std::abs(clip.w) < 1e-8f) return Vec3(0, 0, view.z);
  const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
  // Behind the camera w is negative and the pixel comes out mirrored, so check z before using x
  // and y.
  return Vec3((ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, view.z);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel, int w, int h) const {
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  // Undoes the mapping of WorldToScreenPoint: pixel 960 of a width of 1920 gives 0, the centre.
  const Vec2 ndc(w > 0 ? pixel.x / w * 2.0f - 1.0f : 0.0f, h > 0 ? pixel.y / h * 2.0f - 1.0f : 0.0f);
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  const Vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
  const Transform& t = GetTransform();
  Ray ray;
  ray.direction = glm::normalize(t.Rotation() * local);
  // Because local has z = 1, scaling it by nearClip_ lands exactly on the near plane. The
  // normalized direction would fall short of it away from the centre.
  ray.origin = t.Position() + t.Rotation() * (local * nearClip_);
  return ray;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  auto [w, h] = GetRuntime().GetService<Renderer>().ScreenSize();
  return WorldToScreenPoint(world, w, h);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
  auto [w, h] = GetRuntime().GetService<Renderer>().ScreenSize();
  return ScreenPointToRay(pixel, w, h);
}

Camera* Camera::Main() {
  Runtime* r = Runtime::TryCurrent();
  return r ? Main(*r) : nullptr;
}

Camera* Camera::Main(Runtime& runtime) { return runtime.FindObjectOfType<Camera>(); }

Camera* Camera::Drawing(Runtime& runtime) {
  Camera* best = nullptr;
  for (Camera* c : runtime.FindObjectsOfType<Camera>())
    if (!best || c->depth_ > best->depth_) best = c;
  return best;
}

}  // namespace engine
