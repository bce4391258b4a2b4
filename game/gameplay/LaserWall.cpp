// LaserWall: mirrors the laser state on the visible laser.
#include "game/gameplay/LaserWall.h"

#include "engine/core/SceneObject.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/GameplayQueries.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Keeps the laser object's visibility and isActive in step with ActiveLaser events. Awake applies
// the state written in the scene, if there is one, Start begins listening, each event overwrites
// both, and OnDestroy removes the listener only if Start ran.
void LaserWall::Awake() {
  if (stateFromScene_) GameplayQueries::SetActive(activeLaser, isActive);
}

void LaserWall::Start() {
  EventDispatcher::Instance().RegisterListener<EventKey::ActiveLaser>(this, &LaserWall::ActiveLaser);
  listening_ = true;
}

void LaserWall::OnDestroy() {
  if (listening_)
    EventDispatcher::Instance().RemoveListener<EventKey::ActiveLaser>(this, &LaserWall::ActiveLaser);
}

void LaserWall::ActiveLaser(const EventKey::ActiveLaser& data) {
  GameplayQueries::SetActive(activeLaser, data.isActive);
  isActive = data.isActive;
}
