// CanvasScaler: the scale of a canvas's units to screen pixels, following the screen size.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };

  // scale = 2 ^ lerp(log2(W / refW), log2(H / refH), match): 0 follows the width, 1 the height.
  static float MatchWidthOrHeight(Vec2 screen, Vec2 reference, float match);
  // The scale this scaler gives on a screen of the given size in pixels.
  float ComputeScale(Vec2 screen) const;

  ScaleMode GetScaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode m) {
    scaleMode_ = m;
    memoValid_ = false;
  }
  MatchMode GetMatchMode() const { return matchMode_; }
  void SetMatchMode(MatchMode m) {
    matchMode_ = m;
    memoValid_ = false;
  }
  Vec2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 r) {
    referenceResolution_ = r;
    memoValid_ = false;
  }
  float Match() const { return match_; }
  void SetMatch(float m);
  // The scale of ConstantPixelSize.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) {
    scaleFactor_ = s;
    memoValid_ = false;
  }

 private:
  friend void RegisterGuiComponents();
  // The last scale computed and the screen it was for: every widget's layout asks for it, and the
  // answer only changes with the screen or a setting (each setter forgets it).
  mutable Vec2 memoScreen_{0.0f};
  mutable float memoScale_ = 1.0f;
  mutable bool memoValid_ = false;
  float ScaleFor(Vec2 screen) const;
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  MatchMode matchMode_ = MatchMode::MatchWidthOrHeight;
  Vec2 referenceResolution_{1080.0f, 1920.0f};
  float match_ = 0.0f;
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
