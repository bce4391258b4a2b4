// TutorialObj: shows its hint on any of the three pickup events.
#include "game/gameplay/TutorialObj.h"

#include "engine/core/SceneObject.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Ties one hint object to three pickup events through a single handler. Whichever event comes
// first shows the hint; later ones only switch it on again, as nothing here hides it.
void TutorialObj::Start() {
  auto& events = EventDispatcher::Instance();
  events.RegisterListener<EventKey::EatFood>(this, &TutorialObj::ActiveTut);
  events.RegisterListener<EventKey::EatHidding>(this, &TutorialObj::ActiveTut);
  events.RegisterListener<EventKey::CollectCannon>(this, &TutorialObj::ActiveTut);
}

void TutorialObj::OnDestroy() {
  auto& events = EventDispatcher::Instance();
  // Mirrors the three registrations made in Start, so the dispatcher keeps no handler of a
  // destroyed component.
  events.RemoveListener<EventKey::EatFood>(this, &TutorialObj::ActiveTut);
  events.RemoveListener<EventKey::EatHidding>(this, &TutorialObj::ActiveTut);
  events.RemoveListener<EventKey::CollectCannon>(this, &TutorialObj::ActiveTut);
}

void TutorialObj::ActiveTut() {
  if (engine::SceneObject* hint = TutObj.Get()) hint->SetActive(true);
}
