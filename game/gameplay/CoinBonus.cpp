// CoinBonus: the coin's spin, its layer and its one-time payment.
#include "game/gameplay/CoinBonus.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "game/data/PlayerData.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/GameplayTags.h"

// Prepares a coin on Start and pays it out on the cat's first touch. Start secures a trigger
// sphere, picks the layer and begins an endless spin of random direction and pace. OnTriggerEnter
// clears isActive before paying, so later contacts find the coin spent.
void CoinBonus::Start() {
  engine::Transform& t = GetTransform();
  t.SetLocalEulerAngles(engine::Vec3(90.0f, 0.0f, 0.0f));
  if (!sphereCollider) sphereCollider = GetComponent<engine::SphereCollider>();
  if (!sphereCollider) sphereCollider = Owner().AddComponent<engine::SphereCollider>();
  sphereCollider->isTrigger = true;
  const int layer = engine::LayerMask::NameToLayer(GameplayLayers::kCoinCollectName);
  if (layer >= 0)
    Owner().SetLayer(layer);
  else
    engine::Log::Warning("CoinBonus '" + Name() +
                         "': no layer is named \"coinCollect\"; the coin keeps its layer");

  engine::Random& rng = GetRuntime().Rng();
  DirRotate = rng.Range(0, 2) == 0 ? 360.0f : -360.0f;
  // Seconds for one full turn, so a smaller value spins faster: 1.5 gives 240 degrees per second.
  timeRotate = rng.Range(0.7f, 1.5f);
  // FastBeyond360 keeps the whole 360 degrees; the shortest way to that angle would be no turn.
  engine::Tweens::Rotate(t, engine::Vec3(90.0f, DirRotate, 0.0f), timeRotate,
                         engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Flash)
      .SetLoops(-1, engine::LoopType::Restart);
}

void CoinBonus::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(GameplayTags::kPlayer) || !isActive) return;
  isActive = false;
  PlayerData::AddCoin(1);
  SoundManager::Instance()->PlayCoin();
  engine::Transform& t = GetTransform();
  // The lift ends at 0.2 seconds, just before the shrink at 0.25.
  engine::Tweens::MoveY(t, t.Position().y + 2.0f, 0.2f).SetEase(engine::Ease::OutCubic);
  engine::Tweens::Scale(t, 0.0f, 0.25f).SetEase(engine::Ease::Flash);
}
