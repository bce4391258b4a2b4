// ItemReward: one chest of the box reward screen: shakes while closed, asks to be opened when
// tapped, and shows its prize (coins or a pet) once its key has arrived.
#pragma once

#include "engine/core/Ref.h"
#include "engine/gui/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/ui/rewards/BoxRewardPanel.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class Image;
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace engine

class ItemReward : public engine::Component {
 public:
  static constexpr float kShakeTime = 0.5f;
  static constexpr float kShakeStrength = 45.0f;
  static constexpr int kShakeVibrato = 20;
  static constexpr float kShakeRandomness = 90.0f;
  static constexpr float kShakePause = 2.0f;
  static constexpr float kGrowTime = 0.25f;

  // The first time: binds the tap and starts shaking.
  void OnEnable() override;

  // A closed chest at index idBox_ of the screen's list.
  void InitReward(int idBox_);
  // Opens the chest on its prize: a pet (value = pet id, iconSkin its picture) raises the new-pet
  // event; coins are paid at once. Does nothing on a chest already open.
  void InitGift(BoxRewardPanel::RewardType rewardType_, int value, const engine::AssetPath& iconSkin = {});
  // A tap: asks the screen to open this chest, unless it is open.
  void OnOpenChest();
  // Shakes the closed chest, pauses 2 s, and again, until it opens.
  void ShakeBox();

  engine::Ref<ButtonBase> btn;
  engine::Ref<engine::Image> skin;
  engine::Ref<engine::SceneObject> coin;
  engine::Ref<engine::Text> coinValue;
  engine::Ref<engine::SceneObject> chest;
  engine::Ref<engine::ParticleSystem> effect;
  BoxRewardPanel::RewardType rewardType = BoxRewardPanel::RewardType::Coin;
  int idBox = 0;
  bool hasOpen = false;
  // A key is on its way to this chest: its prize is drawn and on the way too.
  bool isOpening = false;
  engine::Tween shakeChest;

 private:
  bool bound_ = false;
};
