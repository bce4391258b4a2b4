// PaddedShape: Bullet convex shapes whose bounding boxes reach a little beyond the shape.
//
// Bullet keeps a contact between a body's compound child and another shape only while their
// bounding boxes overlap, with no allowance at all; a body resting on a floor and nudged up by a
// millionth (as split-impulse corrections do) would lose its floor for a step and report an end and
// a new begin. Padding the boxes lets the contact points live on until they drift out of Bullet's
// contact-breaking distance, as they do between shapes that are not compound children.
#pragma once

#include <memory>

class btCollisionShape;
class btVector3;

namespace engine::detail {

inline constexpr float kBoundsPadding = 0.02f;

std::unique_ptr<btCollisionShape> MakePaddedBox(const btVector3& halfExtents, float margin);
std::unique_ptr<btCollisionShape> MakePaddedSphere(float radius);
// Along x, y or z (axis 0, 1, 2); `height` is the distance between the centres of the two caps.
std::unique_ptr<btCollisionShape> MakePaddedCapsule(float radius, float height, int axis);

}  // namespace engine::detail
