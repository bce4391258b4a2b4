// FollowCamera: the level's top-down three-quarter camera that follows the cat smoothly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// On the camera's object. Looks down at `pitch` degrees from `distance` behind the followed
// point and eases toward it; with no target set it follows the object tagged "Player".
class FollowCamera : public engine::Component {
 public:
  void Awake() override;
  void LateUpdate() override;
  // Jumps straight to the resting pose over the target (level start, teleports far away).
  void SnapToTarget();
  // Where the camera rests for a followed point.
  engine::Vec3 RestPosition(const engine::Vec3& followed) const;

  engine::Ref<engine::Transform> target;
  float pitch = 55.0f;                        // degrees below the horizon
  float fieldOfView = 40.0f;                  // vertical, degrees
  float distance = 20.0f;                     // from the followed point along the view
  float smoothTime = 0.25f;                   // seconds to close most of a gap
  engine::Vec3 lookOffset{0.0f, 0.0f, 1.0f};  // followed point relative to the cat

 private:
  bool FindTarget();
  void MeasureLevel();
  // The followed point, moved sideways so the level's width stays in view.
  engine::Vec3 Framed(const engine::Vec3& cat) const;
  bool hasLevelWidth_ = false;
  float levelMinX_ = 0.0f, levelMaxX_ = 0.0f;
  engine::Vec3 velocity_{0.0f};
  bool placed_ = false;
};
