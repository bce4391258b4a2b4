// PaddedShape: the padded box, sphere and capsule shapes.
//
// Deriving from Bullet's shapes compiles their inline members here; one of them (btBoxShape's
// plane query) trips GCC's maybe-uninitialized check inside Bullet's own header, so that check is
// off for this file only.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "engine/physics/detail/PaddedShape.h"

#include <btBulletCollisionCommon.h>

namespace engine::detail {

namespace {
template <class Shape>
class Padded final : public Shape {
 public:
  using Shape::Shape;
  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    Shape::getAabb(t, aabbMin, aabbMax);
    const btVector3 pad(kBoundsPadding, kBoundsPadding, kBoundsPadding);
    aabbMin -= pad;
    aabbMax += pad;
  }
};
}  // namespace

std::unique_ptr<btCollisionShape> MakePaddedBox(const btVector3& halfExtents, float margin) {
  auto box = std::make_unique<Padded<btBoxShape>>(halfExtents);
  box->setMargin(margin);
  return box;
}

std::unique_ptr<btCollisionShape> MakePaddedSphere(float radius) {
  return std::make_unique<Padded<btSphereShape>>(radius);
}

std::unique_ptr<btCollisionShape> MakePaddedCapsule(float radius, float height, int axis) {
  if (axis == 0) return std::make_unique<Padded<btCapsuleShapeX>>(radius, height);
  if (axis == 2) return std::make_unique<Padded<btCapsuleShapeZ>>(radius, height);
  return std::make_unique<Padded<btCapsuleShape>>(radius, height);
}

}  // namespace engine::detail
