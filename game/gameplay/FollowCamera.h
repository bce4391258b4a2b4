// FollowCamera: the level's top-down three-quarter camera that keeps the level's whole width in
// view at every window shape and follows the cat along the level's depth.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// On the camera's object. Looks down at `pitch` degrees and eases toward its resting pose; with no
// target set it follows the object tagged "Player". The floors beside the cat give the level's
// extent: the camera backs off (never closer than `distance`) until the level's full width fits
// the visible band of the screen - the part between the top bar and the bottom controls, given in
// pixels of the 1080 x 1920 reference screen, scaled as the screens' canvas scales them - at the
// band's bottom edge, where the floor looks narrowest; it backs off further to show the whole depth
// as well when that needs no more than `fitDepthUpTo`. Along the depth the band is centred on the
// level when the level fits it, and otherwise on the cat, kept inside the level's ends.
class FollowCamera : public engine::Component {
 public:
  void Awake() override;
  void LateUpdate() override;
  // Jumps straight to the resting pose over the target (level start, teleports far away).
  void SnapToTarget();
  // Where the camera rests for a cat at `followed`, on the current screen.
  engine::Vec3 RestPosition(const engine::Vec3& followed) const;
  engine::Vec3 RestPosition(const engine::Vec3& followed, int screenWidth, int screenHeight) const;
  // Screen pixels (from the bottom, from the top) the level's view keeps clear of the controls.
  engine::Vec2 InsetPixels(int screenWidth, int screenHeight) const;
  bool HasLevelBounds() const { return hasLevel_; }

  engine::Ref<engine::Transform> target;
  float pitch = 55.0f;                        // degrees below the horizon
  float fieldOfView = 40.0f;                  // vertical, degrees
  float distance = 20.0f;                     // the closest the camera comes, along the view
  float smoothTime = 0.25f;                   // seconds to close most of a gap
  engine::Vec3 lookOffset{0.0f, 0.0f, 1.0f};  // followed point relative to the cat (no level known)
  float topInset = 400.0f;                    // reference pixels of the top bar (rescue icons included)
  float bottomInset = 240.0f;                 // reference pixels of the bottom controls
  float margin = 0.4f;                        // floor units kept around the level's edge
  float fitDepthUpTo = 52.0f;                 // farthest distance at which the whole depth is shown

 private:
  struct Band {
    float height;         // of the camera above the floor
    float nearOffset;     // floor z of the band's bottom edge, relative to the camera's z
    float farOffset;      // and of its top edge
  };
  bool FindTarget();
  void MeasureLevel();
  Band ViewBand(int screenWidth, int screenHeight) const;
  std::pair<int, int> ScreenSize() const;

  bool hasLevel_ = false;
  float levelMinX_ = 0.0f, levelMaxX_ = 0.0f, levelMinZ_ = 0.0f, levelMaxZ_ = 0.0f;
  engine::Vec3 velocity_{0.0f};
  bool placed_ = false;
};
