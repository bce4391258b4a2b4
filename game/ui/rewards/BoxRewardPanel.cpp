// BoxRewardPanel: a showing's set-up, the prize draw, the key and coin flights, and the button rule.
//
// Sections: creation · showing · opening a chest · flights · keys and buttons.
#include "game/ui/rewards/BoxRewardPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/data/ShopHardData.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/services/AdManager.h"
#include "game/ui/UiDelay.h"
#include "game/ui/ingame/HUDSystem.h"
#include "game/ui/rewards/ItemReward.h"

using engine::Ease;
using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

void SetShown(const engine::Ref<ButtonBase>& ref, bool shown) {
  if (ButtonBase* b = ref.Get()) b->Owner().SetActive(shown);
}

}  // namespace

// --- Creation ---

void BoxRewardPanel::Awake() {
  if (ResourcesData* resources = ResourcesData::Instance()) shop = resources->ShopData();
  EventDispatcher::Instance().RegisterListener<EventKey::OpenBox>(this, &BoxRewardPanel::OpenBox);
  listening_ = true;
  if (ButtonBase* b = buttonGet.Get()) b->OnClick().AddListener([this] { OnGetMoreKeys(); });
  if (ButtonBase* b = buttonLoseIt.Get()) b->OnClick().AddListener([this] { OnLoseIt(); });
}

void BoxRewardPanel::OnDestroy() {
  if (listening_)
    EventDispatcher::Instance().RemoveListener<EventKey::OpenBox>(this, &BoxRewardPanel::OpenBox);
  listening_ = false;
}

void BoxRewardPanel::OnEnable() {
  wayBack_.Remember(*this);
  InitRewards();
}

// The back key leaves the screen, but never throws away keys the player holds: those still unspent
// open closed chests (their prizes are paid as usual) and the screen goes a second after the last
// prize. With no key left it is the give-up the screen offers.
void BoxRewardPanel::Back() {
  if (leaving_) return;
  if (countKeys <= 0 || listReward.empty() || AllChestsOpen()) {
    OnLoseIt();
    return;
  }
  leaving_ = true;
  SetShown(buttonGet, false);
  SetShown(buttonLoseIt, false);
  if (delayLoseIt.IsActive()) delayLoseIt.Kill();
  for (size_t i = 0; i < listItems.size() && countKeys > 0 && !listReward.empty(); ++i)
    OpenBox(EventKey::OpenBox(static_cast<int>(i)));
  ButtonRule();
}

// --- Showing ---

void BoxRewardPanel::InitRewards() {
  SetShown(buttonGet, false);
  SetShown(buttonLoseIt, false);
  if (delayLoseIt.IsActive()) delayLoseIt.Kill();
  if (delayClose_.IsActive()) delayClose_.Kill();
  flights_ = 0;
  leaving_ = false;
  keysSettled_ = false;
  ++showing_;
  keyFlying_.assign(listKeys.size(), false);

  listItems.clear();
  listReward = rewards;
  countKeys = kKeysPerSet;
  countOpen = 1;
  for (const auto& key : listKeys)
    if (engine::SceneObject* k = key.Get()) engine::Tweens::Kill(k->GetTransform());

  MakeChests();
  // The keys and buttons once the chests are in place: an empty pool leaves nothing to open.
  UpdateUIKeys();
}

void BoxRewardPanel::MakeChests() {
  engine::Transform* parent = content.Get();
  if (!parent) {
    engine::Log::Warning("BoxRewardPanel: no chest row; the screen shows no chests");
    return;
  }
  while (parent->ChildCount() > 0) GetRuntime().DestroyImmediate(parent->GetChild(0).Owner());

  engine::Resources& resources = GetRuntime().GetResources();
  const engine::Template* tpl = chestTemplate.Empty() ? nullptr : resources.LoadTemplate(chestTemplate.path);
  if (!tpl) {
    engine::Log::Warning("BoxRewardPanel: no chest template '" + chestTemplate.path +
                         "'; the screen shows no chests");
    return;
  }
  const int count = static_cast<int>(listReward.size());
  const int cols = std::max(1, columns);
  const int rows = (count + cols - 1) / cols;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* made = resources.Instantiate(*tpl, parent);
    ItemReward* item = made ? made->GetComponent<ItemReward>() : nullptr;
    if (!item) {
      engine::Log::Warning("BoxRewardPanel: the chest template '" + chestTemplate.path +
                           "' has no ItemReward");
      if (made) GetRuntime().DestroyImmediate(*made);
      listItems.emplace_back();
      continue;
    }
    // A grid centred on the row's middle, first chest top left.
    const int row = i / cols;
    const int inRow = std::min(cols, count - row * cols);
    const float x = (static_cast<float>(i % cols) - 0.5f * static_cast<float>(inRow - 1)) * spacing;
    const float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * spacing;
    if (auto* rt = made->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({x, y});
    item->InitReward(i);
    listItems.emplace_back(item);
  }
}

// --- Opening a chest ---

bool BoxRewardPanel::AllChestsOpen() const {
  return std::all_of(listItems.begin(), listItems.end(), [](const engine::Ref<ItemReward>& item) {
    return !item || item->hasOpen || item->isOpening;
  });
}

void BoxRewardPanel::OpenBox(const EventKey::OpenBox& data) {
  if (!Owner().ActiveInHierarchy()) return;
  if (countKeys <= 0 || listReward.empty()) return;
  if (data.idBox < 0 || data.idBox >= static_cast<int>(listItems.size())) return;
  ItemReward* item = listItems.at(static_cast<size_t>(data.idBox)).Get();
  // A second tap on a chest whose key is still flying would spend a key for nothing.
  if (!item || item->hasOpen || item->isOpening) return;
  countKeys -= 1;

  // While the first set lasts, the last pool entry (the pet, in the game's pool) is held back.
  engine::Random& rng = GetRuntime().Rng();
  const int remaining = static_cast<int>(listReward.size());
  const int drawable = (countOpen == 1 && remaining > 1) ? remaining - 1 : remaining;
  const int index = rng.Range(0, drawable);
  const int v = listReward.at(static_cast<size_t>(index));
  listReward.erase(listReward.begin() + index);

  RewardType kind = RewardType::Coin;
  int value = v;
  engine::AssetPath picture;
  if (v == kPetPrize) {
    const int petCount = shop ? static_cast<int>(shop->skinDatas.skinSprites.size()) : 0;
    const int pet = rng.Range(0, petCount);
    if (petCount > 0 && !PlayerData::HasSkin(pet)) {
      kind = RewardType::Skin;
      value = pet;
      picture = shop->skinDatas.skinSprites.at(static_cast<size_t>(pet));
    }
  }

  item->isOpening = true;
  engine::Ref<ItemReward> target(item);
  // The first set's keys are the ones the result screen stored; more keys come from videos.
  const bool storedKey = countOpen == 1;
  AnimUseKey(item->GetTransform(), [this, target, kind, value, picture, storedKey] {
    ItemReward* chest = target.Get();
    if (!chest) return;
    PlayerData::Batch batch;  // the prize and the stored key that opened its chest, in one change
    if (storedKey) SpendStoredKeys(1);
    if (kind == RewardType::Skin) {
      chest->InitGift(RewardType::Skin, value, picture);
      PlayerData::BuySkin(value);
      PlayerData::SetCurrentSkin(value);
    } else {
      chest->InitGift(RewardType::Coin, value);
      ShowEffectCoin(chest->idBox);
    }
  });
}

// --- Flights ---

void BoxRewardPanel::AnimUseKey(engine::Transform& chestTrans, std::function<void()> callback) {
  const int index = countKeys;
  const int showing = showing_;
  ++flights_;
  // The prize comes when the key has landed; the key's own tweens are only its look, so a key
  // called back to its slot early (more keys during a flight) never loses the prize.
  UiDelay(*this, kKeyMoveTime + kKeyShrinkTime, [this, index, showing, callback] {
    if (showing != showing_) return;
    --flights_;
    callback();
    if (index >= 0 && index < static_cast<int>(listKeys.size()) && keyFlying_.at(index)) {
      keyFlying_.at(index) = false;
      if (engine::SceneObject* k = listKeys.at(index).Get()) {
        engine::Tweens::Kill(k->GetTransform());
        ResetKey(*k, index < countKeys);
      }
    }
    ButtonRule();
  });
  if (index < 0 || index >= static_cast<int>(listKeys.size()) || !listKeys.at(index)) return;
  engine::SceneObject& key = listKeys.at(static_cast<size_t>(index)).Checked();
  engine::Tweens::Kill(key.GetTransform());
  ResetKey(key, true);
  keyFlying_.at(index) = true;
  engine::Ref<engine::SceneObject> keyRef(key);
  engine::Tweens::Move(key.GetTransform(), chestTrans.Position(), kKeyMoveTime)
      .SetEase(Ease::Flash)
      .SetUpdate(true)
      .OnComplete([keyRef] {
        engine::SceneObject* k = keyRef.Get();
        if (!k) return;
        if (k->GetTransform().ChildCount() > 0)
          if (auto* burst = k->GetTransform().GetChild(0).Owner().GetComponent<engine::ParticleSystem>())
            burst->Play();
        engine::Tweens::Scale(k->GetTransform(), 0.0f, kKeyShrinkTime).SetEase(Ease::Flash).SetUpdate(true);
      });
}

void BoxRewardPanel::ShowEffectCoin(int idBox) {
  if (idBox < 0 || idBox >= static_cast<int>(listItems.size()) || !listItems.at(idBox)) return;
  const engine::Vec3 from = listItems.at(static_cast<size_t>(idBox))->GetTransform().Position();
  engine::Transform* target = moneyTarget.Get();
  if (!target) return;
  // With reduced motion no coins fly: the landing's sound alone tells the coins came in.
  if (GameSettings::ReducedMotion()) {
    SoundManager::Instance()->PlayCoin();
    return;
  }
  engine::Random& rng = GetRuntime().Rng();
  for (int j = 0; j < kCoinsPerChest; ++j) {
    const size_t slot = static_cast<size_t>(kCoinsPerChest * idBox + j);
    if (slot >= coinsTrans.size() || !coinsTrans[slot]) continue;
    engine::Transform& c = coinsTrans[slot].Checked();
    engine::Tweens::Kill(c);
    c.SetPosition(from);
    const engine::Vec3 local = c.LocalPosition();
    c.SetLocalPosition({local.x + rng.Range(-kCoinSpread, kCoinSpread),
                        local.y + rng.Range(-kCoinSpread, kCoinSpread), 0.0f});
    c.SetLocalScale(engine::Vec3(1.0f));
    c.Owner().SetActive(true);
    const engine::Vec3 to = target->Position() + engine::Vec3(kCoinTargetOffsetX, 0.0f, 0.0f);
    engine::Ref<engine::Transform> coinRef(c);
    engine::Tweens::Move(c, to, kCoinFlightTime)
        .SetEase(Ease::InExpo)
        .SetDelay(rng.Range(0.0f, kCoinMaxDelay))
        .SetUpdate(true)
        .OnComplete([coinRef] {
          engine::Transform* t = coinRef.Get();
          if (!t) return;
          SoundManager::Instance()->PlayCoin();
          engine::Tweens::Scale(*t, 0.8f, kCoinLandTime).SetUpdate(true).OnComplete([coinRef] {
            engine::Transform* t2 = coinRef.Get();
            if (!t2) return;
            t2->Owner().SetActive(false);
            t2->SetLocalPosition(engine::Vec3(0.0f));
          });
        });
  }
}

// --- Keys and buttons ---

void BoxRewardPanel::ResetKey(engine::SceneObject& key, bool shown) {
  engine::Transform& t = key.GetTransform();
  t.SetLocalScale(engine::Vec3(1.0f));
  t.SetLocalPosition(engine::Vec3(0.0f));
  key.SetActive(shown);
}

void BoxRewardPanel::UpdateUIKeys() {
  for (size_t i = 0; i < listKeys.size(); ++i) {
    engine::SceneObject* key = listKeys[i].Get();
    if (!key) continue;
    // A key still on its way to a chest keeps flying; it is put back when it lands.
    if (keyFlying_.at(i) && static_cast<int>(i) >= countKeys) continue;
    keyFlying_.at(i) = false;
    engine::Tweens::Kill(key->GetTransform());
    ResetKey(*key, static_cast<int>(i) < countKeys);
  }
  ButtonRule();
}

void BoxRewardPanel::ButtonRule() {
  const bool nothingLeft = listReward.empty() || AllChestsOpen();
  if (countOpen < kMaxSets && !nothingLeft && !leaving_) {
    SetShown(buttonGet, countKeys <= 0);
    if (countKeys <= 0 && flights_ == 0 && !delayLoseIt.IsActive() &&
        !(buttonLoseIt && buttonLoseIt->Owner().ActiveSelf()))
      delayLoseIt = UiDelay(*this, kLoseItDelay, [this] { SetShown(buttonLoseIt, true); });
    return;
  }
  SetShown(buttonGet, false);
  SetShown(buttonLoseIt, false);
  if (delayLoseIt.IsActive()) delayLoseIt.Kill();
  // Keys out on the last set, or every chest open: the screen goes a second after the last prize.
  if ((countKeys <= 0 || nothingLeft || leaving_) && flights_ == 0 && !delayClose_.IsActive())
    delayClose_ = UiDelay(*this, kCloseDelay, [this] { Close(); });
}

void BoxRewardPanel::OnGetMoreKeys() {
  if (countOpen > kMaxSets - 1) return;
  if (AdManager* ads = AdManager::Instance()) ads->showRewardVideo();
  countKeys = kKeysPerSet;
  countOpen += 1;
  UpdateUIKeys();
  SetShown(buttonLoseIt, false);
  if (delayLoseIt.IsActive()) delayLoseIt.Kill();
}

void BoxRewardPanel::OnLoseIt() { Close(); }

void BoxRewardPanel::SpendStoredKeys(int count) {
  PlayerData::SetStarReward(
      std::max(0, PlayerData::SaturatingAdd(PlayerData::StarReward(), -int64_t{count})));
}

void BoxRewardPanel::Close() {
  // Keys of the first set that no chest took (fewer chests than keys) are spent with the leaving.
  if (countOpen == 1 && countKeys > 0 && !keysSettled_) SpendStoredKeys(countKeys);
  keysSettled_ = true;
  if (delayClose_.IsActive()) delayClose_.Kill();
  if (delayLoseIt.IsActive()) delayLoseIt.Kill();
  wayBack_.Leave(*this);
}
