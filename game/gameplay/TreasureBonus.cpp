// TreasureBonus: opening the chest and its payment.
#include "game/gameplay/TreasureBonus.h"

#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/data/PlayerData.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"

// Opens the chest on the player's first bump; the flag is set before the animation, the sound and
// the 10 coins, so later contacts return early and pay nothing.
void TreasureBonus::OnCollisionEnter(engine::Collider& other) {
  if (!GameplayQueries::BodyObject(other).CompareTag(GameplayTags::kPlayer) || isOpened) return;
  isOpened = true;
  if (engine::Animator* a = anim.Get()) a->SetBool(AnimParams::kIsOpen, true);
  SoundManager::Instance()->PlayChest();
  PlayerData::AddCoin(10);
}
