// NavMeshModifier: marks a box of its object as floor or obstacle for the navigation mesh its
// NavMeshSurface builds (level floors and walls carry one from their templates).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshModifier : public Component {
 public:
  NavArea Area() const { return area_; }
  void SetArea(NavArea area) { area_ = area; }
  // The box in the object's local space (scaled, turned and placed with the object).
  Vec3 Center() const { return center_; }
  void SetCenter(const Vec3& center) { center_ = center; }
  Vec3 Size() const { return size_; }
  void SetSize(const Vec3& size) { size_ = size; }

  // The box as the mesh build takes it, in the object's present world pose.
  NavBox WorldBox() const;

 private:
  friend void RegisterNavComponents();
  NavArea area_ = NavArea::Walkable;
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

}  // namespace engine
