// ResultPanel: the win and loss set-ups, the key and chest animations, and the four button paths.
//
// Sections: start · InitResult · keys and chest · button paths.
#include "game/ui/result/ResultPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/LossCause.h"
#include "game/services/AdManager.h"
#include "game/services/FirebaseManager.h"
#include "game/ui/UiDelay.h"
#include "game/ui/ingame/HUDSystem.h"
#include "game/ui/result/LossReplay.h"

using engine::Ease;
using engine::Tweens::Move;
using engine::Tweens::MoveLocal;
using engine::Tweens::Scale;

namespace {

template <class C>
void SetShown(const engine::Ref<C>& ref, bool shown) {
  if (C* c = ref.Get()) c->Owner().SetActive(shown);
}
void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

void ReportRewardWatch(FirebaseManager::RewardEvent rewardEvent) {
  if (FirebaseManager* analytics = FirebaseManager::Instance()) analytics->WatchRewardEvent(rewardEvent);
}

void ShowRewardVideo() {
  if (AdManager* ads = AdManager::Instance()) ads->showRewardVideo();
}

void ResetReplayCount() {
  if (AdManager* ads = AdManager::Instance()) ads->countClickReplay = 0;
}

}  // namespace

// --- Start ---

void ResultPanel::Start() {
  if (ButtonBase* b = buttonNextLV.Get()) b->OnClick().AddListener([this] { NextLevel(); });
  if (ButtonBase* b = buttonReplay.Get()) b->OnClick().AddListener([this] { ReplayGame(); });
  if (ButtonBase* b = buttonX5.Get()) b->OnClick().AddListener([this] { X5Reward(); });
  if (ButtonBase* b = buttonRewardFail.Get()) b->OnClick().AddListener([this] { ClaimRewardFail(); });
  Vantrel::EventDispatcher::Instance().RegisterListener<Vantrel::EventKey::CloseGiftPet>(
      this, &ResultPanel::CheckRewardBox);
  listening_ = true;
}

void ResultPanel::OnDestroy() {
  if (listening_)
    Vantrel::EventDispatcher::Instance().RemoveListener<Vantrel::EventKey::CloseGiftPet>(
        this, &ResultPanel::CheckRewardBox);
  listening_ = false;
}

void ResultPanel::Back() {
  if (LossReplay* replay = GetComponent<LossReplay>(); replay && replay->Playing()) replay->End();
}

// --- InitResult ---

void ResultPanel::InitResult(bool isWin, bool isRescue_) {
  hasDoneAction = false;
  isRescue = isRescue_;
  SetShown(winPanel, isWin);
  SetShown(losePanel, !isWin);
  SetShown(buttonNextLV, false);
  SetShown(buttonReplay, false);
  SetShown(buttonX5, true);
  SetShown(buttonRewardFail, true);
  // A button of an earlier result still waiting to appear must not appear on this one.
  engine::Tweens::Kill("ResultPanel.button");
  if (isWin) {
    PlayerData::SetStarReward(PlayerData::SaturatingAdd(PlayerData::StarReward(), 1));
    UpdateUIStars();
    // In a rescue win the gift-pet popup comes first; the chest check follows its closing.
    if (!isRescue) CheckRewardBox();
    SoundManager::Instance()->PlayWin();
    UiDelay(*this, kButtonDelay, [this] { SetShown(buttonNextLV, true); }).SetId("ResultPanel.button");
  } else {
    const LossCause cause = LossCauses::Last();
    if (engine::Text* title = loseTitle.Get()) title->SetText(std::string(LossCauses::LoseTitle(cause)));
    if (engine::Text* text = loseText.Get()) text->SetText(std::string(LossCauses::LoseText(cause)));
    SoundManager::Instance()->PlayLose();
    UiDelay(*this, kButtonDelay, [this] { SetShown(buttonReplay, true); }).SetId("ResultPanel.button");
  }
  if (AdManager* ads = AdManager::Instance()) ads->showBannerAd();
}

// --- Keys and chest ---

void ResultPanel::UpdateUIStars() {
  const int collected = PlayerData::StarReward();
  for (size_t i = 0; i < stars.size(); ++i) {
    engine::SceneObject& key = keys.at(i).Checked();
    engine::Transform& t = key.GetTransform();
    engine::Tweens::Kill(t);
    t.SetLocalPosition(engine::Vec3(0.0f));
    key.SetActive(static_cast<int>(i) < collected);
    if (collected != static_cast<int>(i) + 1) continue;
    if (engine::Transform* start = posKeyTmp.Get()) t.SetPosition(start->Position());
    t.SetLocalScale(engine::Vec3(3.0f));
    engine::Ref<engine::Transform> keyRef(t);
    UiDelay(*this, 0.75f, [keyRef] {
      engine::Transform* k = keyRef.Get();
      if (!k) return;
      MoveLocal(*k, engine::Vec3(0.0f), 0.75f).SetEase(Ease::Flash).SetUpdate(true);
      Scale(*k, 1.0f, 0.5f).SetEase(Ease::Flash).SetUpdate(true);
    });
  }
}

void ResultPanel::CheckRewardBox() {
  if (PlayerData::StarReward() > kKeysPerChest - 1) AnimationChest();
}

void ResultPanel::AnimationChest() {
  SetShown(lockUI, true);
  UiDelay(*this, 1.5f, [this] {
    for (size_t i = 0; i < keys.size(); ++i) {
      UiDelay(*this, 0.15f + 0.35f * static_cast<float>(i), [this, i] {
        engine::Transform& key = keys.at(i).Checked().GetTransform();
        Move(key, chest.Checked().GetTransform().Position(), 0.5f)
            .SetEase(Ease::Flash)
            .SetUpdate(true)
            .OnComplete([this, i] {
              keys.at(i).Checked().SetActive(false);
              const int filled = static_cast<int>(i) + 1;
              if (engine::Slider* s = sliderChest.Get())
                s->SetValue(static_cast<float>(filled) / kKeysPerChest);
              if (engine::Text* v = valueKey.Get())
                v->SetText(std::to_string(filled) + "/" + std::to_string(kKeysPerChest));
              engine::Transform& c = chest.Checked().GetTransform();
              engine::Tweens::NewSequence()
                  .Append(Scale(c, 1.2f, 0.15f).SetEase(Ease::Flash))
                  .Append(Scale(c, 1.0f, 0.15f).SetEase(Ease::OutElastic))
                  .SetUpdate(true);
            });
      });
    }
    UiDelay(*this, 1.5f, [this] {
      // With reduced motion the chest keeps still for the shake's time; what follows comes as ever.
      const float strength = GameSettings::ReducedMotion() ? 0.0f : 60.0f;
      engine::Tweens::ShakeRotation(chest.Checked().GetTransform(), 0.5f, strength, 30, 45.0f, true)
          .SetEase(Ease::Flash)
          .SetUpdate(true)
          .OnComplete([this] {
            if (engine::ParticleSystem* e = effect.Get()) e->Play();
            // The keys stay stored until the box reward's chests spend them, each with its prize.
            // The lock stays until the box reward is in front: a tap on "next level" in between
            // would skip the chest the player has just filled.
            UiDelay(*this, 0.5f, [this] {
              SetShown(lockUI, false);
              HUDSystem::Instance()->ShowBoxReward();
              if (engine::Slider* s = sliderChest.Get()) s->SetValue(0.0f);
              if (engine::Text* v = valueKey.Get()) v->SetText("0/" + std::to_string(kKeysPerChest));
            });
          });
    });
  });
}

// --- Button paths ---

void ResultPanel::NextLevel() {
  engine::Log::Info("Next level");
  ResetReplayCount();
  if (hasDoneAction) return;
  hasDoneAction = true;
  PlayerData::AddCoin(kNextLevelCoins);
  UiDelay(*this, kNextLevelDelay, [this] {
    if (AdManager* ads = AdManager::Instance()) ads->Inter_next_countplay += 1.0f;
    GameManager::Instance()->NextLevel();
    HideSelf();
  });
}

void ResultPanel::X5Reward() {
  ResetReplayCount();
  if (hasDoneAction) return;
  ShowRewardVideo();
  hasDoneAction = true;
  ReportRewardWatch(FirebaseManager::RewardEvent::Watch_Win);
  SetShown(buttonNextLV, false);
  SetShown(buttonX5, false);
  // The reward does not wait for the video's outcome.
  PlayerData::AddCoin(kVideoCoins);
  GameManager::Instance()->SetHasClaimCoin(true);
  UiDelay(*this, kVideoNextDelay, [this] {
    engine::Log::Info("X5 reward");
    GameManager::Instance()->NextLevel();
    HideSelf();
  });
}

void ResultPanel::ReplayGame() {
  if (hasDoneAction) return;
  hasDoneAction = true;
  GameManager::Instance()->Replay();
  HideSelf();
}

// The skip does not replay the level it loaded: a second, later replay step would only reload the
// level the skip has just started and count as a replay for the interstitial pacing.
void ResultPanel::ClaimRewardFail() {
  if (hasDoneAction) return;
  ShowRewardVideo();
  hasDoneAction = true;
  ReportRewardWatch(FirebaseManager::RewardEvent::Watch_SkipLevel);
  SetShown(buttonReplay, false);
  SetShown(buttonRewardFail, false);
  UiDelay(*this, kSkipDelay, [this] {
    GameManager::Instance()->SkipLevel();
    HideSelf();
  });
  GameManager::Instance()->SetHasClaimCoin(true);
  hasDoneAction = false;
}
