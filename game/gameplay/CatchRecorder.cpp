// CatchRecorder: the ring and the packing of the cones.
#include "game/gameplay/CatchRecorder.h"

#include <algorithm>
#include <cmath>

// Keeps the newest frames in a ring that overwrites its oldest entry once full. Begin hands out
// the slot at head_ and the caller fills it, adding cones through AddCone, which packs outlines
// into 16-bit offsets that ConeOutline turns back. At needs one Begin beforehand, since there is
// no block to index until then.
const CatchRecorder::Frame& CatchRecorder::At(int i) const {
  // Adding kFrames keeps the sum from going negative: head_ 2 with 264 kept gives slot 2, the next
  // to be overwritten.
  const int oldest = (head_ - count_ + kFrames) % kFrames;
  return frames_.at(static_cast<size_t>((oldest + std::clamp(i, 0, std::max(count_ - 1, 0))) % kFrames));
}

CatchRecorder::Frame* CatchRecorder::Begin(double time, bool always) {
  if (count_ > 0) {
    const double last = Newest().time;
    // A frame younger than the step is skipped; time running backwards (a new level) starts over.
    if (time < last) {
      Clear();
    } else if (!always && time - last < kFrameStep * 0.999) {
      // The 0.999 lets a frame through that rounding made a hair shorter than 1/60 s.
      return nullptr;
    }
  }
  if (frames_.empty()) frames_.resize(kFrames);
  Frame& f = frames_.at(static_cast<size_t>(head_));
  head_ = (head_ + 1) % kFrames;
  count_ = std::min(count_ + 1, kFrames);
  f.time = time;
  f.actorCount = 0;
  f.coneCount = 0;
  return &f;
}

bool CatchRecorder::AddCone(Frame& frame, const ConeView& view) {
  if (frame.coneCount >= kMaxCones) return false;
  Cone& c = frame.cones.at(frame.coneCount++);
  c.actor = static_cast<int8_t>(view.actor);
  c.alerted = view.alerted;
  c.origin = view.origin;
  c.pointCount = 0;
  if (!view.outline) return true;
  // A longer outline keeps evenly spread points, its two ends included.
  const size_t n = view.outline->size();
  const size_t kept = std::min(n, static_cast<size_t>(kMaxConePoints));
  for (size_t k = 0; k < kept; ++k) {
    // With 255 points and 128 kept, i is k * 254 / 127, so every second point from 0 to 254.
    const size_t i = kept <= 1 ? 0 : k * (n - 1) / (kept - 1);
    const engine::Vec3 d = (*view.outline)[i] - view.origin;
    auto pack = [](float v) {
      const float steps = std::round(v / kPointStep);
      // An offset of 1.23 is stored as 246; a non-finite one becomes 0.
      return static_cast<int16_t>(std::clamp(std::isfinite(steps) ? steps : 0.0f, -32767.0f, 32767.0f));
    };
    c.points.at(k) = {pack(d.x), pack(d.z)};
  }
  c.pointCount = static_cast<uint16_t>(kept);
  return true;
}

void CatchRecorder::ConeOutline(const Cone& cone, std::vector<engine::Vec3>& out) {
  out.clear();
  for (int i = 0; i < cone.pointCount; ++i) {
    const auto& p = cone.points.at(static_cast<size_t>(i));
    out.push_back(cone.origin + engine::Vec3(p[0] * kPointStep, 0.0f, p[1] * kPointStep));
  }
}
