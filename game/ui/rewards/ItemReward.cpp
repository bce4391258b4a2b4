// ItemReward: the chest's shake, its tap and the prize it shows.
#include "game/ui/rewards/ItemReward.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/ui/UiDelay.h"

namespace {

// Runs one chest from closed to open. OnEnable binds the tap and starts a shake that keeps
// renewing itself; a tap only dispatches OpenBox with idBox, and the chest changes when InitGift
// is called with the prize. hasOpen ties these together: it stops the shaking, silences taps and
// lets the prize be given once, until InitReward closes the chest again.
void SetShown(engine::SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void ItemReward::OnEnable() {
  // Besides a doubled tap, this keeps a second enabling from starting another shake chain next to
  // the first.
  if (bound_) return;
  bound_ = true;
  if (ButtonBase* b = btn.Get()) b->OnClick().AddListener([this] { OnOpenChest(); });
  ShakeBox();
}

void ItemReward::InitReward(int idBox_) {
  idBox = idBox_;
  hasOpen = false;
  isOpening = false;
  SetShown(chest.Get(), true);
  SetShown(skin ? &skin->Owner() : nullptr, false);
  SetShown(coin.Get(), false);
}

void ItemReward::ShakeBox() {
  if (shakeChest.IsActive()) shakeChest.Kill();
  engine::SceneObject* c = chest.Get();
  // The next round is scheduled only by a finished shake, so returning here ends the chain, also
  // when reduced motion is switched on between two rounds.
  if (!c || hasOpen || GameSettings::ReducedMotion()) return;
  shakeChest = engine::Tweens::ShakeRotation(c->GetTransform(), kShakeTime, kShakeStrength, kShakeVibrato,
                                             kShakeRandomness, true)
                   .SetUpdate(true)
                   .OnComplete([this] {
                     UiDelay(*this, kShakePause, [this] {
                       if (!hasOpen) ShakeBox();
                     });
                   });
}

void ItemReward::OnOpenChest() {
  if (hasOpen) return;
  // isOpening is not tested here, so a tap while the key is in flight is dispatched too.
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::OpenBox(idBox));
}

void ItemReward::InitGift(BoxRewardPanel::RewardType rewardType_, int value,
                          const engine::AssetPath& iconSkin) {
  if (hasOpen) return;
  // Set before the shake is killed, so a pause still pending finds the chest open and does not
  // shake it again.
  hasOpen = true;
  isOpening = false;
  if (engine::ParticleSystem* e = effect.Get()) e->Play();
  SoundManager::Instance()->PlayChest();
  if (shakeChest.IsActive()) shakeChest.Kill();
  if (engine::SceneObject* c = chest.Get()) {
    // A shake killed halfway leaves the chest tilted, so its rotation is put back.
    c->GetTransform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    c->SetActive(false);
  }
  rewardType = rewardType_;

  engine::SceneObject* shown = nullptr;
  if (rewardType == BoxRewardPanel::RewardType::Skin) {
    Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::NewPetPopup(iconSkin));
    if (engine::Image* image = skin.Get()) {
      image->SetSprite(iconSkin.path);
      shown = &image->Owner();
    }
  } else {
    shown = coin.Get();
    if (engine::Text* t = coinValue.Get()) t->SetText(std::to_string(value));
    // Paid before the check for something to show, so a chest without a coin object still pays.
    PlayerData::AddCoin(value);
  }
  if (!shown) return;
  shown->SetActive(true);
  engine::Transform& t = shown->GetTransform();
  t.SetLocalScale(engine::Vec3(0.0f));
  engine::Tweens::Scale(t, 1.0f, kGrowTime).SetEase(engine::Ease::Flash).SetUpdate(true);
}
