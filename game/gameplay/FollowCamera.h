// FollowCamera: the level's top-down three-quarter camera: a first look at the whole level, then a
// closer view that follows the cat, near enough to read it and far enough to show every officer
// that can see its surroundings.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// On the camera's object. Looks down at `pitch` degrees and eases toward its resting pose; with no
// target set it follows the object tagged "Player". The floors beside the cat give the level's
// extent and its officers' cones the reach of their sight.
//
// The view keeps clear of the screens' controls: it frames the visible band of the screen between
// the top bar and the bottom controls (given in pixels of the 1080 x 1920 reference screen, scaled
// as the screens' canvas scales them).
//
// For the first `firstLook` seconds of a level the camera shows the level whole: its full width at
// the band's bottom edge, where the floor looks narrowest, and its whole depth too when that needs
// no more than `fitDepthUpTo` (never closer than `distance`). After that it frames the cat's part
// of the level: the cat and every officer within `watchRadius` of it (by default the farthest any
// officer of the level sees, so every officer that could see the cat's surroundings is in view),
// with at least `baselineRadius` round the cat, but never so far that the cat stands less than
// `catScreenShare` of the screen's shorter side tall; a level that fits at that distance is shown
// whole. The view follows, kept inside the level's edges where that hides nothing it frames.
class FollowCamera : public engine::Component {
 public:
  void Awake() override;
  void LateUpdate() override;
  // Jumps straight to the resting pose over the target (level start, teleports far away).
  void SnapToTarget();
  // Where the camera rests for a cat at `followed`, on the current screen, as the level is now
  // framed (the first look or the play framing).
  engine::Vec3 RestPosition(const engine::Vec3& followed) const;
  engine::Vec3 RestPosition(const engine::Vec3& followed, int screenWidth, int screenHeight) const;
  // The two framings, whatever the time.
  engine::Vec3 OverviewPosition(const engine::Vec3& followed, int screenWidth, int screenHeight) const;
  engine::Vec3 PlayPosition(const engine::Vec3& followed, int screenWidth, int screenHeight) const;
  // The downward angle of the view on a screen of this shape, degrees.
  float PitchFor(int screenWidth, int screenHeight) const;
  // Screen pixels (from the bottom, from the top) the level's view keeps clear of the controls.
  engine::Vec2 InsetPixels(int screenWidth, int screenHeight) const;
  bool HasLevelBounds() const { return hasLevel_; }
  // True while the level is shown whole at its start.
  bool InFirstLook() const { return lookedFor_ < firstLook; }
  // The floor distance around the cat the play framing keeps in view.
  float WatchRadius() const;
  // Frames for this screen instead of the renderer's (0 x 0: the renderer's again). For views of
  // one run at several screen shapes.
  void SetScreenSize(int width, int height) { screenOverride_ = {width, height}; }

  engine::Ref<engine::Transform> target;
  float pitch = 55.0f;                        // degrees below the horizon
  float widePitch = 45.0f;                    // on a screen wider than tall, where depth is short
  float fieldOfView = 40.0f;                  // vertical, degrees
  float distance = 20.0f;                     // the closest the first look comes, along the view
  float smoothTime = 0.2f;                    // seconds to close most of a gap
  engine::Vec3 lookOffset{0.0f, 0.0f, 1.0f};  // followed point relative to the cat (no level known)
  float topInset = 400.0f;                    // reference pixels of the top bar (rescue icons included)
  float bottomInset = 240.0f;                 // reference pixels of the bottom controls
  float margin = 0.4f;                        // floor units kept around the level's edge
  float fitDepthUpTo = 52.0f;                 // farthest distance at which the first look shows the depth
  float firstLook = 1.0f;                     // seconds the level is shown whole at its start
  float watchRadius = 0.0f;       // officers this near the cat are kept in view; 0: the cones' reach
  float baselineRadius = 5.0f;    // floor units round the cat always in view in play
  float catScreenShare = 0.054f;  // least height of the cat over the screen's shorter side
  // The cat seen side on: its height and its depth, world units; across a view pitched p it shows
  // catHeight × cos p + catDepth × sin p.
  float catHeight = 0.46f;
  float catDepth = 0.32f;

 private:
  struct Band {
    float height;      // of the camera above the floor
    float nearOffset;  // floor z of the band's bottom edge, relative to the camera's z
    float farOffset;   // and of its top edge
  };
  // The band's geometry per unit of camera height on a screen.
  struct Lens {
    float aspect, s, c, tanHalf;
    float nearPerHeight, farPerHeight;
    // Lateral half-width of the view on the floor `offset` ahead of a camera `height` up.
    float HalfWidth(float height, float offset) const { return (height * s + offset * c) * tanHalf * aspect; }
  };
  bool FindTarget();
  void MeasureLevel();
  Lens LensFor(int screenWidth, int screenHeight) const;
  Band OverviewBand(int screenWidth, int screenHeight) const;
  engine::Vec3 Frame(const Band& band, const Lens& lens, const engine::Vec3& followed, float clampRow) const;
  std::pair<int, int> ScreenSize() const;

  bool hasLevel_ = false;
  float levelMinX_ = 0.0f, levelMaxX_ = 0.0f, levelMinZ_ = 0.0f, levelMaxZ_ = 0.0f;
  float sightReach_ = 0.0f;  // the longest view radius of the level's officers
  std::vector<engine::Ref<engine::Transform>> officers_;
  engine::Vec3 velocity_{0.0f};
  bool placed_ = false;
  float lookedFor_ = 0.0f;  // seconds of level time since the cat was found
  std::pair<int, int> screenOverride_{0, 0};
};
