// BoxRewardPanel: the box reward screen: a row of closed chests and three keys. A tap on a chest
// spends a key that flies to it and opens it on a prize drawn from the pool, coins or a pet. Two
// more sets of keys for rewarded videos; the screen closes itself when nothing is left to open.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "game/framework/EventKey.h"
#include "game/ui/Panel.h"
#include "game/ui/shop/ShopPanelWayBack.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class ItemReward;
class ShopHardData;

class BoxRewardPanel : public Panel {
 public:
  enum class RewardType : int32_t { Coin = 0, Skin = 1 };

  // The pool value that stands for a pet.
  static constexpr int kPetPrize = 500;
  static constexpr int kKeysPerSet = 3;
  static constexpr int kMaxSets = 3;
  static constexpr int kCoinsPerChest = 5;
  static constexpr float kKeyMoveTime = 0.3f;
  static constexpr float kKeyShrinkTime = 0.2f;
  static constexpr float kLoseItDelay = 2.0f;
  static constexpr float kCloseDelay = 1.0f;
  static constexpr float kCoinSpread = 10.0f;
  static constexpr float kCoinFlightTime = 0.7f;
  static constexpr float kCoinMaxDelay = 0.7f;
  static constexpr float kCoinLandTime = 0.1f;
  static constexpr float kCoinTargetOffsetX = 50.0f;

  // The first time: the pet pictures, the open-box listener and the two buttons.
  void Awake() override;
  // Every showing starts afresh.
  void OnEnable() override;
  void OnDestroy() override;
  // Back (the device's back key): spends the keys left on closed chests and leaves after their
  // prizes; with no key left, the same as giving up.
  void Back() override;

  // Three keys, the first set, the full pool and one closed chest per pool entry.
  void InitRewards();
  // A chest asks to be opened: spends a key, draws its prize and sends the key to it.
  void OpenBox(const Vantrel::EventKey::OpenBox& data);
  // Five coin pictures fly from the chest to the coin counter (the coins are already paid).
  void ShowEffectCoin(int idBox);
  // The key with the highest shown index flies to the chest, bursts and shrinks; then `callback`.
  void AnimUseKey(engine::Transform& chestTrans, std::function<void()> callback);
  // Shows as many key icons as keys are left, then the button rule.
  void UpdateUIKeys();
  // Three more keys for a rewarded video (at most two times).
  void OnGetMoreKeys();
  // Leaves the remaining chests closed and the screen.
  void OnLoseIt();

  // Key flights still on their way.
  int FlightsUnderWay() const { return flights_; }

  std::vector<int> rewards;
  std::vector<int> listReward;
  std::vector<engine::Ref<ItemReward>> listItems;
  engine::AssetPath chestTemplate;
  std::vector<engine::Ref<engine::SceneObject>> listKeys;
  engine::Ref<ButtonBase> buttonGet;
  engine::Ref<ButtonBase> buttonLoseIt;
  int countKeys = kKeysPerSet;
  int countOpen = 1;
  engine::Ref<engine::Transform> content;
  std::vector<engine::Ref<engine::Transform>> coinsTrans;
  engine::Ref<engine::Transform> moneyTarget;
  const ShopHardData* shop = nullptr;
  engine::Tween delayLoseIt;
  // Columns of the chest grid and the distance between chest centres (canvas units).
  int columns = 3;
  float spacing = 300.0f;

 private:
  // One closed chest per pool entry under `content`, in a centred grid.
  void MakeChests();
  // The more-keys and give-up buttons once a flight has ended or the keys changed.
  void ButtonRule();
  // Puts every key icon back in its slot, shown or not.
  void ResetKey(engine::SceneObject& key, bool shown);
  // Closes the screen: off the panel stack when it is on top, so the screen below takes over.
  void Close();
  // Takes keys from the ones the result screen stored (never below none).
  static void SpendStoredKeys(int count);
  bool keysSettled_ = false;  // the first set's unused keys were spent on leaving
  bool AllChestsOpen() const;

  bool listening_ = false;
  int flights_ = 0;
  // Counts the showings, so that a flight of an earlier showing lands on nothing.
  int showing_ = 0;
  // The back key was pressed: the keys left are flying and the screen goes after their prizes.
  bool leaving_ = false;
  std::vector<bool> keyFlying_;
  engine::Tween delayClose_;
  PanelWayBack wayBack_;
};
