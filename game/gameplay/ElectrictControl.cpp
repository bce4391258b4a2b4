// ElectrictControl: starting state from the light, presses, the shared state event and the cap.
#include "game/gameplay/ElectrictControl.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {
constexpr float kPressedHeight = 0.0f;
constexpr float kReleasedHeight = 0.1f;

bool Presses(const engine::Collider& other) {
  const engine::SceneObject& o = other.Owner();
  return o.CompareTag(GameplayTags::kPlayer) || o.CompareTag(GameplayTags::kPolice) ||
         o.CompareTag(GameplayTags::kBullet);
}
}  // namespace

void ElectrictControl::Awake() {
  // With stateFromScene_ set, the light is switched to match isOn here, because Start then reads
  // the state back from the light.
  if (stateFromScene_) GameplayQueries::SetActive(iconOn, isOn);
}

void ElectrictControl::Start() {
  // A missing light counts as off.
  isOn = iconOn && iconOn->ActiveSelf();
  // Floors register in their own Awake, so they can hear this announcement. This button registers
  // only afterwards and so does not handle its own opening event.
  EventDispatcher::Instance().Dispatch(EventKey::ActiveElectric(isOn));
  EventDispatcher::Instance().RegisterListener<EventKey::ActiveElectric>(this, &ElectrictControl::OnActive);
  listening_ = true;
}

void ElectrictControl::OnDestroy() {
  // The flag is set at the end of Start, so a button destroyed before that has no listener to
  // remove.
  if (listening_)
    EventDispatcher::Instance().RemoveListener<EventKey::ActiveElectric>(this, &ElectrictControl::OnActive);
}

void ElectrictControl::OnActive(const EventKey::ActiveElectric& data) {
  isOn = data.isActive;
  GameplayQueries::SetActive(iconOn, isOn);
}

void ElectrictControl::OnTriggerEnter(engine::Collider& other) {
  // Presses is tested first, so an unrelated body never reaches presses_.
  if (!Presses(other) || !presses_.Enter(other)) return;
  SoundManager::Instance()->PlayButtonSound();
  // The flip happens before the dispatch, so the event carries the new value. From off, isOn
  // becomes true and OnActive assigns true again, which changes nothing because it assigns rather
  // than toggles.
  isOn = !isOn;
  GameplayQueries::SetActive(iconOn, isOn);
  EventDispatcher::Instance().Dispatch(EventKey::ActiveElectric(isOn));
  FloorButton::MoveCap(*this, buttonWall, kPressedHeight, warnedCap_);
}

void ElectrictControl::OnTriggerExit(engine::Collider& other) {
  // Leaving raises the cap only; the current keeps its state until the next press.
  if (Presses(other) && presses_.Exit(other)) Release();
}

void ElectrictControl::Update() {
  // A shot that explodes on the button, or a body destroyed on it, never reports leaving.
  if (presses_.Pressing() > 0 && presses_.Prune() > 0) Release();
}

void ElectrictControl::Release() { FloorButton::MoveCap(*this, buttonWall, kReleasedHeight, warnedCap_); }
