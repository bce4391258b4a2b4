// Transform: an object's place in its hierarchy and in the world (position, rotation, scale).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

// Told of every change of a transform it watches (its local values or its parent) and of its
// end. Whatever keeps a copy of where an object stands (a static collider in the physics world)
// watches the object's transform and each one above it, instead of reading them all again and
// again. Called inside the change: note it, do the work later.
class TransformWatcher {
 public:
  virtual void TransformChanged(Transform& transform) = 0;
  virtual void TransformGone(Transform& transform) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform : public Component {
 public:
  ~Transform() override;

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const { return Math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const { return Math::ToEuler(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Math::Euler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  // World scale as the product of the scales up the hierarchy (rotations ignored).
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * Math::kForward; }
  Vec3 Right() const { return Rotation() * Math::kRight; }
  Vec3 Up() const { return Rotation() * Math::kUp; }
  void SetForward(const Vec3& direction) { SetRotation(Math::LookRotation(direction)); }
  void LookAt(const Vec3& worldPoint, const Vec3& up = Math::kUp);
  // Moves by a world-space offset.
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  // Turns by Euler degrees about the object's own axes.
  void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * Math::Euler(degrees)); }

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

  Transform* Parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept. nullptr makes it a root of its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Checked: an index out of range throws std::out_of_range.
  Transform& GetChild(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Finds a descendant by a path of names ("Model/Head"); nullptr when there is none.
  Transform* Find(std::string_view path) const;
  Transform& Root();
  bool IsChildOf(const Transform& other) const;

  // Bumped on every change of this transform's local values.
  uint64_t Version() const { return version_; }

  // A watcher added twice is told twice and must be removed twice.
  void AddWatcher(TransformWatcher& watcher) { watchers_.push_back(&watcher); }
  void RemoveWatcher(TransformWatcher& watcher);

 private:
  friend class SceneObject;
  friend class Runtime;
  void Touch() {
    ++version_;
    for (TransformWatcher* w : watchers_) w->TransformChanged(*this);
  }

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::vector<TransformWatcher*> watchers_;
  uint64_t version_ = 0;
};

}  // namespace engine
