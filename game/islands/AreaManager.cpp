// AreaManager: the visit's show and hide.
#include "game/islands/AreaManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/framework/EventDispatcher.h"
#include "game/islands/IsLandManager.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Shows one island with its camera on a visit event and hides them on the stop event. The first
// enable registers both handlers, then calls the stop handler to begin with everything hidden.
void AreaManager::OnEnable() {
  // A later enable returns here, so handlers are not registered twice and a running visit is not
  // hidden.
  if (listening_) return;
  listening_ = true;
  auto& events = EventDispatcher::Instance();
  events.RegisterListener<EventKey::VisitArea>(this, &AreaManager::ShowIsland);
  events.RegisterListener<EventKey::StopVisitArea>(this, &AreaManager::StopVisit);
  StopVisit();
}

void AreaManager::OnDestroy() {
  if (!listening_) return;
  auto& events = EventDispatcher::Instance();
  events.RemoveListener<EventKey::VisitArea>(this, &AreaManager::ShowIsland);
  events.RemoveListener<EventKey::StopVisitArea>(this, &AreaManager::StopVisit);
  listening_ = false;
}

void AreaManager::ShowIsland(const EventKey::VisitArea& data) {
  // With 6 entries, ids 0 to 5 pass the range test; an empty entry is refused too, and the view
  // stays as it was.
  if (data.idArea < 0 || static_cast<size_t>(data.idArea) >= listIsland.size() || !listIsland[data.idArea]) {
    engine::Log::Error("AreaManager: no island " + std::to_string(data.idArea) + " in the scene (" +
                       std::to_string(listIsland.size()) + " placed)");
    return;
  }
  if (engine::SceneObject* c = camera.Get()) c->SetActive(true);
  engine::SceneObject& island = *listIsland[static_cast<size_t>(data.idArea)];
  island.SetActive(true);
  if (IsLandManager* manager = island.GetComponent<IsLandManager>()) manager->InitIsLand(data.areaData);
}

void AreaManager::StopVisit() {
  if (engine::SceneObject* c = camera.Get()) c->SetActive(false);
  // Goes through the whole list, so it needs no record of which island was shown.
  for (const auto& island : listIsland)
    if (engine::SceneObject* o = island.Get()) o->SetActive(false);
}
