// TriggerWallBox: every box wall listens for the first cat food of the level.
#include "game/gameplay/TriggerWallBox.h"

#include "engine/core/SceneObject.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

void TriggerWallBox::Start() {
  EventDispatcher::Instance().RegisterListener<EventKey::EatFood>(this, &TriggerWallBox::EatFood);
}

void TriggerWallBox::OnDestroy() {
  EventDispatcher::Instance().RemoveListener<EventKey::EatFood>(this, &TriggerWallBox::EatFood);
}

void TriggerWallBox::EatFood() { Owner().SetActive(false); }
