// DrawProjection: the carried cannon's flight line, sampled each frame and cut where it meets
// something on the collidable layers.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class LineRenderer;
}
class CannonController;

// Samples the shot's path every timeBetweenPoints seconds of flight for numPoints seconds, with one
// sphere-overlap query of radius 2 per sample. The line shows the first numPoints samples, or every
// sample up to the first one near something on CollidableLayers.
class DrawProjection : public engine::Component {
 public:
  // Samples beyond this many per frame are not taken (a near-zero step would otherwise stall the
  // frame); a warning names the object the first time.
  static constexpr int kMaxSamples = 100000;

  const engine::Ref<engine::LineRenderer>& Line() const { return lineRenderer; }
  // The samples of the last frame (all of them, not only those shown).
  int LastSampleCount() const { return lastSamples_; }
  bool LastTouched() const { return lastTouched_; }

  void Awake() override;
  void Update() override;

  int numPoints = 50;
  float timeBetweenPoints = 0.1f;
  engine::LayerMask CollidableLayers;

 private:
  friend void RegisterGameplayHazardComponents();
  void WarnOnce(const std::string& text);

  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<CannonController> cannonController;
  std::vector<engine::Vec3> points_;
  int lastSamples_ = 0;
  bool lastTouched_ = false;
  bool warned_ = false;
};
