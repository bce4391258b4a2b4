// GiftPetReward: the pet reward popup after a won rescue level: the first rescue's pet is a gift,
// later ones cost a rewarded video.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/Panel.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class Image;
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace engine
class ShopHardData;

class GiftPetReward : public Panel {
 public:
  static constexpr float kPetHeight = 600.0f;
  static constexpr float kCloseButtonDelay = 1.0f;
  static constexpr float kGiftEffectDelay = 2.5f;
  static constexpr float kWatchCloseDelay = 1.5f;

  // Takes the shop catalogue (the pet pictures) from the static data holder.
  void Awake() override;
  // The first time it is shown: binds close, watch and equip.
  void OnEnable() override;

  // Fills the popup for a pet; a gift when the player is in the first rescue stretch.
  void Setup(int _idPet);
  // Whether the rescue that has just been won makes its pet a gift (the first rescue stretch)
  // rather than a video's reward.
  static bool IsGift();
  // Called at the rescue win itself, inside its batch: a gift pet is owned from that moment, so a
  // session that ends before the popup shows keeps it.
  static void GiveWithTheWin(int idPet);
  void ClickX();
  // The back key is the close button, so the chest check that follows the popup still runs; while
  // that button is not shown (its first second, the wait after a video) the key does nothing.
  void Back() override;
  void ClickWatchAds();
  void ClickEquip();

  engine::Ref<ButtonBase> buttonX;
  engine::Ref<ButtonBase> buttonWatchAds;
  engine::Ref<ButtonBase> buttonEquip;
  engine::Ref<engine::Image> pet;
  std::vector<engine::Ref<engine::ParticleSystem>> phaohoa;
  const ShopHardData* petData = nullptr;
  engine::Ref<engine::Text> notNow;
  engine::Ref<engine::Text> contentText;
  engine::Ref<engine::SceneObject> handTut;
  int idpet = 0;

 private:
  void PlayEffects();
  bool bound_ = false;
};
