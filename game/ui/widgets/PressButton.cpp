// PressButton: the press growth, step by step on the frame time, and the release snap.
#include "game/ui/widgets/PressButton.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

// Swells the button toward its pressed size while it is held and snaps it back on release, both
// measured from the scale Start records, while taps go separately to the derived kind's Tap.
void PressButton::Start() { baseScale = GetTransform().LocalScale(); }

void PressButton::OnEnable() { invoked = false; }

void PressButton::OnPointerDown(engine::PointerEventData&) {
  if (!interactable) return;
  StopRoutine(growth_);
  growth_ = StartRoutine(PressGrowth());
}

void PressButton::OnPointerUp(engine::PointerEventData&) {
  StopRoutine(growth_);
  growth_ = 0;
  if (interactable) GetTransform().SetLocalScale(baseScale);
}

void PressButton::OnPointerClick(engine::PointerEventData&) { Tap(); }

engine::Routine PressButton::PressGrowth() {
  const engine::Vec3 pressed = baseScale * activeScale;
  float t = 0.0f;
  for (;;) {
    // Time is added before the scale is set, so the first step already grows: t = 0.02 is a fifth
    // of the way, 1.01 for a base of 1 and activeScale 1.05.
    t += GetRuntime().DeltaTime();
    if (t >= kPressTime) {
      GetTransform().SetLocalScale(pressed);
      co_return;
    }
    GetTransform().SetLocalScale(baseScale + (pressed - baseScale) * std::min(1.0f, t / kPressTime));
    co_await engine::NextFrame();
  }
}
