// LaserControl: the starting state, presses and the cap of a laser button.
#include "game/gameplay/LaserControl.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {
// A laser button on a wall sits proud of it even when pressed.
constexpr float kPressedFloor = 0.0f, kReleasedFloor = 0.1f;
constexpr float kPressedWall = 0.1f, kReleasedWall = 0.25f;

bool Presses(const engine::Collider& other) {
  const engine::SceneObject& o = other.Owner();
  return o.CompareTag(GameplayTags::kPlayer) || o.CompareTag(GameplayTags::kPolice) ||
         o.CompareTag(GameplayTags::kBullet);
}
}  // namespace

void LaserControl::Awake() {
  if (stateFromScene_) GameplayQueries::SetActive(iconOn, isOn);
}

// Sends the starting state unflipped, so walls already listening match this button before its
// first press.
void LaserControl::Start() { EventDispatcher::Instance().Dispatch(EventKey::ActiveLaser(isOn)); }

void LaserControl::OnTriggerEnter(engine::Collider& other) {
  // The tag test runs first, so presses_ is only asked about colliders that can press; when Enter
  // returns false nothing flips.
  if (!Presses(other) || !presses_.Enter(other)) return;
  // From isOn true the first press sends false and the next sends true; a release leaves the value
  // alone.
  isOn = !isOn;
  GameplayQueries::SetActive(iconOn, isOn);
  EventDispatcher::Instance().Dispatch(EventKey::ActiveLaser(isOn));
  FloorButton::MoveCap(*this, buttonWall, buttonWall ? kPressedWall : kPressedFloor, warnedCap_);
}

void LaserControl::OnTriggerExit(engine::Collider& other) {
  if (Presses(other) && presses_.Exit(other)) Release();
}

void LaserControl::Update() {
  // The second way to a release: Prune runs only while Pressing is above zero, and a positive
  // result raises the cap without a trigger exit.
  if (presses_.Pressing() > 0 && presses_.Prune() > 0) Release();
}

void LaserControl::Release() {
  FloorButton::MoveCap(*this, buttonWall, buttonWall ? kReleasedWall : kReleasedFloor, warnedCap_);
}
