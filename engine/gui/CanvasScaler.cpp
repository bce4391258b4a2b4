// CanvasScaler: the scale modes.
#include "engine/gui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::MatchWidthOrHeight(Vec2 screen, Vec2 reference, float match) {
  // Keeps log2 away from zero or negative ratios; such sizes give a neutral scale of 1.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  const float m = std::clamp(match, 0.0f, 1.0f);
  // Blending exponents makes doubling and halving cancel: width ratio 2, height ratio 0.5 and
  // match 0.5 give 2^0 = 1, where a plain average gives 1.25.
  return std::exp2(logW + (logH - logW) * m);
}

void CanvasScaler::SetMatch(float m) {
  match_ = std::clamp(m, 0.0f, 1.0f);
  memoValid_ = false;
}

float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (memoValid_ && screen == memoScreen_) return memoScale_;
  memoScale_ = ScaleFor(screen);
  memoScreen_ = screen;
  memoValid_ = true;
  return memoScale_;
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
  // Answered before the size check, so the factor holds even on an empty screen.
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0)
    return 1.0f;
  switch (matchMode_) {
    case MatchMode::Expand:
      // The smaller ratio keeps the whole reference area on screen: ratios 2 and 1 give 1.
      return std::min(screen.x / referenceResolution_.x, screen.y / referenceResolution_.y);
    case MatchMode::Shrink:
      return std::max(screen.x / referenceResolution_.x, screen.y / referenceResolution_.y);
    case MatchMode::MatchWidthOrHeight:
      break;
  }
  return MatchWidthOrHeight(screen, referenceResolution_, match_);
}

}  // namespace engine
