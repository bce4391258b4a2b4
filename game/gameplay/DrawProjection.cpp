// DrawProjection: the sampled trajectory under the physics world's gravity.
#include "game/gameplay/DrawProjection.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/CannonController.h"

namespace {
// Samples the cannon's flight path each frame and feeds it to a line renderer. Update reads the
// muzzle, launch velocity and gravity, then steps through time, testing a sphere of this radius at
// each point. The walk stops at the first touch, at kMaxSamples, or when time reaches numPoints.
// Warnings share one flag in WarnOnce, so only the first problem met is logged.
constexpr float kProbeRadius = 2.0f;
}

void DrawProjection::Awake() {
  lineRenderer = GetComponent<engine::LineRenderer>();
  if (!lineRenderer) WarnOnce("DrawProjection '" + Name() + "' has no LineRenderer; no flight line is drawn");
}

void DrawProjection::WarnOnce(const std::string& text) {
  if (!warned_) engine::Log::Warning(text);
  warned_ = true;
}

void DrawProjection::Update() {
  engine::LineRenderer* line = lineRenderer.Get();
  CannonController* cannon = cannonController.Get();
  if (!line) return;
  if (!cannon || !cannon->ShotPoint) {
    WarnOnce("DrawProjection '" + Name() + "' has no cannon with a ShotPoint to follow");
    return;
  }
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(timeBetweenPoints > 0.0f)) {
    // Time would never advance along the path.
    WarnOnce("DrawProjection '" + Name() + "': timeBetweenPoints must be above 0; no flight line is drawn");
    line->SetPositionCount(0);
    return;
  }
  const int shown = std::max(0, numPoints);
  line->SetPositionCount(shown);

  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetRuntime());
  const engine::Vec3 p0 = cannon->ShotPoint->Position();
  const engine::Vec3 v = cannon->LaunchVelocity();
  const float g = physics.Gravity().y;

  points_.clear();
  lastTouched_ = false;
  // The count is compared with the flight time in seconds, as the line has always done: numPoints
  // samples are shown, numPoints / timeBetweenPoints are looked at.
  int samples = 0;
  for (float t = 0.0f; t < static_cast<float>(numPoints); t += timeBetweenPoints) {
    if (samples == kMaxSamples) {
      WarnOnce("DrawProjection '" + Name() + "': more than " + std::to_string(kMaxSamples) +
               " samples a frame; the line is cut there");
      break;
    }
    ++samples;
    // Gravity is signed: with v.y 5 and g -10, the point at t = 1 is back at muzzle height (5 - 5
    // = 0).
    const engine::Vec3 point(p0.x + v.x * t, p0.y + v.y * t + g * t * t / 2.0f, p0.z + v.z * t);
    points_.push_back(point);
    // With no layers chosen the probe is skipped and the path never counts as touched.
    if (!CollidableLayers.Empty() && !physics.OverlapSphere(point, kProbeRadius, CollidableLayers).empty()) {
      lastTouched_ = true;
      break;
    }
  }
  lastSamples_ = samples;
  if (lastTouched_) {
    line->SetPositions(points_);
  } else {
    // Steps above 1 yield fewer samples than numPoints: 10 points at step 2 give 5 samples, and
    // the smaller count keeps the index inside points_.
    const int n = std::min(shown, static_cast<int>(points_.size()));
    for (int i = 0; i < n; ++i) line->SetPosition(i, points_[static_cast<size_t>(i)]);
  }
}
