// Transform: local and world poses, re-parenting and sibling order.
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform::~Transform() {
  // A watcher hears of the end and lets go; what it holds of this transform goes with it.
  const std::vector<TransformWatcher*> watchers = std::move(watchers_);
  // The list was moved out first, so a RemoveWatcher call made from inside TransformGone finds
  // watchers_ empty and cannot disturb this loop.
  for (TransformWatcher* w : watchers) w->TransformGone(*this);
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
  auto it = std::find(watchers_.begin(), watchers_.end(), &watcher);
  // Only the first match goes, so one call undoes one AddWatcher; a watcher that was never added
  // is ignored.
  if (it != watchers_.end()) watchers_.erase(it);
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Repeated products, as in Rotate, drift away from unit length, and LocalMatrix needs a unit
  // quaternion to give a pure rotation.
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Touch();
}

// A point is scaled first, then rotated, then moved: with scale 2, no rotation and position (5, 0,
// 0), local (1, 0, 0) lands at (7, 0, 0).
Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

// Multiplied up to the root on each call with nothing cached, so it is current after any ancestor
// moves but costs more the deeper the object sits.
Mat4 Transform::LocalToWorld() const {
  return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const {
  // An object's own rotation and scale do not move its origin, so only the parent's matrix is
  // applied.
  return parent_ ? Vec3(parent_->LocalToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)) : p);
}

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quat& q) {
  // The parent's inverse on the left cancels the parent factor that Rotation() puts there, leaving
  // q.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

// Each setter calls Touch, so watchers are told twice and the version rises by two.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
  Vec3 d = worldPoint - Position();
  // A point practically at this position gives no direction to face, so the rotation stays as it
  // was.
  if (glm::length(d) > 1e-6f) SetRotation(Math::LookRotation(d, up));
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Starts at the new parent itself, so parenting to itself is refused too; a cycle would make
  // every walk up parent_ endless.
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("object '" + Name() + "': cannot be made a child of its own descendant");
      return;
    }
  }
  SceneObject& self = Owner();
  // Read before parent_ changes, because these getters walk the current chain.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();

  Scene* oldScene = self.scene_;
  // An object is listed either among its parent's children or among its scene's roots, so it
  // leaves one list before joining the other, as last sibling.
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  } else if (oldScene) {
    auto& roots = oldScene->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &self), roots.end());
  }
  parent_ = parent;
  Scene* newScene = parent ? parent->Owner().scene_ : oldScene;
  if (parent) {
    parent->children_.push_back(this);
  } else if (newScene) {
    newScene->roots_.push_back(&self);
  }
  if (newScene != oldScene) self.SetSceneOfTree(newScene);

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 6 under a parent scale of 2 gives local 3; an axis where the parent is 0 gets 0
    // instead of a division by zero.
    Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
    SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0));
  }
  // Without worldPositionStays no setter has run, so this is what tells watchers of the new
  // parent.
  Touch();
  self.GetRuntime().StructureChanged();
  if (!self.dormant_) self.GetRuntime().OnActiveChanged(self);
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size()))
    throw std::out_of_range("object '" + Name() + "': child index " + std::to_string(index) +
                            " out of range");
  return *children_[index];
}

int Transform::SiblingIndex() const {
  if (parent_) {
    auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
  }
  Scene* s = Owner().scene_;
  if (!s) return 0;
  auto& roots = s->roots_;
  return static_cast<int>(std::find(roots.begin(), roots.end(), &Owner()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so the index is the final place: in [A, B, C], moving A to 2
    // leaves [B, C] and inserts at the end, giving [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
  } else if (Scene* s = Owner().scene_) {
    auto& roots = s->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &Owner()), roots.end());
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, &Owner());
  }
  Touch();
}

// Far beyond any real sibling count, so the clamp turns it into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Goes down one name per level, taking the first child that matches, with no backtracking: if the
// first of two "Model" children lacks "Head", "Model/Head" yields nullptr. An empty path returns
// this transform, and inactive objects are found as well.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->Name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
