// CatchRecorder: a short ring of what the level drew in its last seconds (the camera, the cat,
// the officers and pets, the cones), kept in one block of fixed size, so a lost level can be shown
// again as it looked without playing it again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class CatchRecorder {
 public:
  static constexpr int kFrames = 264;  // 4.4 s at the recording rate
  static constexpr float kFrameStep = 1.0f / 60.0f;
  static constexpr int kMaxActors = 24;  // officers and pets
  static constexpr int kMaxCones = 16;
  static constexpr int kMaxConePoints = 128;
  // Cone points are kept as offsets from the cone in steps of this (16-bit, within 160 units).
  static constexpr float kPointStep = 1.0f / 200.0f;

  struct Pose {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 scale{1.0f};
  };
  struct Cone {
    int8_t actor = -1;  // the officer it belongs to
    bool alerted = false;
    uint16_t pointCount = 0;
    engine::Vec3 origin{0.0f};
    std::array<std::array<int16_t, 2>, kMaxConePoints> points{};  // x and z offsets
  };
  struct Frame {
    double time = 0.0;  // level time
    Pose camera;
    Pose cat;
    uint8_t actorCount = 0;
    uint8_t coneCount = 0;
    std::array<Pose, kMaxActors> actors{};
    std::array<Cone, kMaxCones> cones{};
  };
  // What one frame held, for Write().
  struct ConeView {
    int actor;
    bool alerted;
    engine::Vec3 origin;
    const std::vector<engine::Vec3>* outline;  // world space; may be empty
  };

  // The bytes the ring holds: 0 until the first frame is written, then always the cap.
  size_t ReservedBytes() const { return frames_.capacity() * sizeof(Frame); }
  static constexpr size_t CapBytes() { return static_cast<size_t>(kFrames) * sizeof(Frame); }
  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The i-th kept frame, oldest first.
  const Frame& At(int i) const;
  const Frame& Newest() const { return At(count_ - 1); }

  // Starts afresh (a new level); keeps the block.
  void Clear() {
    count_ = 0;
    head_ = 0;
  }
  // The next frame to fill, or nullptr when the last one is younger than the recording step (unless
  // `always`: the last frame before a stop). The first call takes the block.
  Frame* Begin(double time, bool always = false);
  // Fills a cone of `frame` from an outline; false when the frame has no room for another cone.
  static bool AddCone(Frame& frame, const ConeView& cone);
  // The outline of a kept cone back in world space (y from its origin).
  static void ConeOutline(const Cone& cone, std::vector<engine::Vec3>& out);

 private:
  std::vector<Frame> frames_;
  int head_ = 0;   // where the next frame goes
  int count_ = 0;  // frames kept
};
