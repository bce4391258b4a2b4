// BulletMath: conversions between the engine's glm vectors and rotations and Bullet's.
#pragma once

#include <LinearMath/btTransform.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine::detail {

// Converts vectors, rotations and poses between glm and Bullet component by component, and tests
// Bullet values for NaN or infinity.
inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToGlm(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// The two constructors order their arguments differently: w comes first here and last in
// btQuaternion.
inline Quat ToGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const Vec3& position, const Quat& rotation) {
  // The basis built from the quaternion must be a pure rotation, so any drift from unit length is
  // removed first.
  return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}
inline bool IsFinite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool IsFinite(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  return IsFinite(t.getOrigin()) && IsFinite(m[0]) && IsFinite(m[1]) && IsFinite(m[2]);
}

}  // namespace engine::detail
