// HiddingBox: raises EatHidding when the cat takes the plant.
#include "game/gameplay/HiddingBox.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/GameplayTags.h"

// Turns a touch by a player-tagged collider into the EatHidding event, on which Player lets the
// cat disguise itself, then plays a sound and asks for the destruction of its own object last.
void HiddingBox::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(GameplayTags::kPlayer)) return;
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::EatHidding{});
  SoundManager::Instance()->PlayCatFood();
  GetRuntime().Destroy(Owner());
}
