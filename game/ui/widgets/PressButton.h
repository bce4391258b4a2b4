// PressButton: what the game's two button kinds share: growth while pressed, the one-tap rule and
// the list of click actions.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/Signal.h"

// A tap is a press and a release on the button (the event system's click); the growth is only a
// look and plays independently of it.
class PressButton : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
 public:
  static constexpr float kPressTime = 0.1f;
  static constexpr float kReleaseTime = 0.1f;

  void Start() override;
  void OnEnable() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;

  // Lets a one-tap button take one more tap.
  void ResetInvokeState() { invoked = false; }
  // The tap rule of the button kind.
  virtual void Tap() = 0;
  // Where panels wire their operations (layouts add theirs first, when they load).
  engine::Signal<>& OnClick() { return onClick; }

  bool invokeOnce = false;
  float activeScale = 1.05f;
  bool interactable = true;
  bool playSoundClick = true;
  engine::Signal<> onClick;
  bool invoked = false;
  engine::Vec3 baseScale{1.0f};

 protected:
  // Whether the interactable flag and the one-tap rule let a tap through.
  bool AcceptsTap() const { return interactable && !(invokeOnce && invoked); }

 private:
  engine::Routine PressGrowth();
  engine::RoutineId growth_ = 0;
};
