// BlockDoor: counts the cat's followers at each bump.
#include "game/gameplay/BlockDoor.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/Player.h"

// Decides at each bump by the cat whether the door opens or shows its hint, going by the Player's
// rescue count at that moment.
void BlockDoor::OnCollisionEnter(engine::Collider& other) {
  engine::SceneObject& body = GameplayQueries::BodyObject(other);
  if (!body.CompareTag(GameplayTags::kPlayer)) return;
  const Player* player = body.GetComponentInParent<Player>();
  if (!player) {
    engine::Log::Warning("BlockDoor '" + Name() + "': '" + body.Name() +
                         "' is tagged Player but carries no Player");
    return;
  }
  if (player->GetCountRescue() == 3) {
    engine::BoxCollider* box = GetComponent<engine::BoxCollider>();
    // The collider doubles as the door's state: once it is off, a further call neither switches it
    // off again nor restarts the swing.
    if (box && box->Enabled()) {
      box->SetEnabled(false);
      // Without a leaf the way still opens, only with no motion to show it.
      if (engine::Transform* t = leaf.Get())
        engine::Tweens::LocalRotate(*t, {0.0f, kOpenAngle, 0.0f}, kOpenSeconds)
            .SetEase(engine::Ease::OutCubic);
    }
  } else {
    GameplayQueries::SetActive(text, true);
  }
}
