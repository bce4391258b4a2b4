// GiftPetReward: the set-up of the gift and video cases and the three ways to close.
#include "game/ui/rewards/GiftPetReward.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/data/ShopHardData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/services/AdManager.h"
#include "game/ui/UiDelay.h"
#include "game/ui/ingame/HUDSystem.h"

namespace {

// Shows one pet in a popup, either as a gift or as the reward of a video, and closes it again.
// Setup asks IsGift which case holds, then sets the picture, texts and buttons and leaves the
// close button to appear after a delay. It also stores idpet, which the watch and equip clicks
// use, so it has to run before them. ClickX and the end of the watch delay dispatch CloseGiftPet
// after hiding, while ClickEquip goes on to the shop tutorial.
template <class C>
void SetShown(const engine::Ref<C>& ref, bool shown) {
  if (C* c = ref.Get()) c->Owner().SetActive(shown);
}
// Overload resolution prefers this non-template form for a SceneObject reference, so the object
// itself is switched, not the owner of a component.
void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}
void SetText(const engine::Ref<engine::Text>& ref, const char* text) {
  if (engine::Text* t = ref.Get()) t->SetText(text);
}

}  // namespace

void GiftPetReward::Awake() {
  // Without the data holder petData stays null, and Setup then logs a warning and shows an empty
  // sprite.
  if (ResourcesData* resources = ResourcesData::Instance()) petData = resources->ShopData();
}

void GiftPetReward::OnEnable() {
  // Binding again on a later showing would add a second listener, and one click would run its
  // handler twice.
  if (bound_) return;
  bound_ = true;
  if (ButtonBase* b = buttonX.Get()) b->OnClick().AddListener([this] { ClickX(); });
  if (ButtonBase* b = buttonWatchAds.Get()) b->OnClick().AddListener([this] { ClickWatchAds(); });
  if (ButtonBase* b = buttonEquip.Get()) b->OnClick().AddListener([this] { ClickEquip(); });
}

bool GiftPetReward::IsGift() {
  const int rescueConfig = GameManager::Instance()->LevelRescueConfig();
  // A cadence below 1 cannot come from a valid configuration; such a reward is treated as a
  // later one (a video), never as a free gift.
  if (rescueConfig <= 0) {
    engine::Log::Warning("GiftPetReward: rescue cadence " + std::to_string(rescueConfig) + " is not valid");
    return false;
  }
  // Integer division picks the stretch: with a cadence of 5, unlocked levels 5 to 9 give 1 and are
  // a gift, 4 gives 0 and 10 gives 2. The check above also keeps zero out of the divisor.
  return PlayerData::LevelUnlock() / rescueConfig == 1;
}

void GiftPetReward::GiveWithTheWin(int idPet) {
  // Setup runs the same test afresh, so the two agree only while the unlocked level stays in the
  // same stretch.
  if (IsGift()) PlayerData::BuySkin(idPet);
}

void GiftPetReward::Setup(int _idPet) {
  const bool gift = IsGift();

  SetShown(buttonWatchAds, true);
  SetShown(buttonX, false);
  SetShown(handTut, false);

  idpet = _idPet;
  if (engine::Image* image = pet.Get()) {
    const std::vector<engine::AssetPath>* pictures = petData ? &petData->skinDatas.skinSprites : nullptr;
    if (pictures && idpet >= 0 && idpet < static_cast<int>(pictures->size())) {
      image->SetSprite(pictures->at(static_cast<size_t>(idpet)).path);
    } else {
      engine::Log::Warning("GiftPetReward: no picture for pet " + std::to_string(idpet));
      image->SetSprite(engine::Sprite());
    }
    const engine::Sprite& sprite = image->GetSprite();
    // The height is fixed and the width follows the picture: 400 by 200 gives 2, so 1200 by 600.
    // An empty sprite or one of zero height counts as square.
    const float aspect = sprite && sprite.Height() > 0 ? sprite.Width() / sprite.Height() : 1.0f;
    if (engine::RectTransform* rt = image->GetRectTransform())
      rt->SetSizeDelta({kPetHeight * aspect, kPetHeight});
  }

  if (gift) {
    SetText(contentText, "You have a new Pet");
    PlayerData::BuySkin(idpet);  // owned since the win already; a popup shown another way gives it here
    SetShown(buttonWatchAds, false);
    SetShown(buttonEquip, true);
    SetShown(handTut, true);
    SetText(notNow, "Not Now");
    SoundManager::Instance()->PlayWin();
    UiDelay(*this, kGiftEffectDelay, [this] { PlayEffects(); });
  } else {
    SetText(contentText, "My pet looks so cool!");
    SetShown(buttonWatchAds, true);
    SetShown(buttonEquip, false);
    SetText(notNow, "Lose it");
  }
  UiDelay(*this, kCloseButtonDelay, [this] { SetShown(buttonX, true); });
}

void GiftPetReward::PlayEffects() {
  // Plays at most the first two effects; a shorter list or an empty reference is skipped.
  for (size_t i = 0; i < phaohoa.size() && i < 2; ++i)
    if (engine::ParticleSystem* p = phaohoa[i].Get()) p->Play();
}

void GiftPetReward::ClickEquip() {
  HideSelf();
  HUDSystem::Instance()->ShowShopTutorial(idpet);
}

void GiftPetReward::ClickX() {
  HideSelf();
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::CloseGiftPet{});
}

void GiftPetReward::Back() {
  const ButtonBase* close = buttonX.Get();
  if (close && close->Owner().ActiveInHierarchy()) ClickX();
}

void GiftPetReward::ClickWatchAds() {
  if (AdManager* ads = AdManager::Instance()) ads->showRewardVideo();
  PlayerData::BuySkin(idpet);
  PlayerData::SetCurrentSkin(idpet);
  SetShown(buttonWatchAds, false);
  SetShown(buttonX, false);
  SoundManager::Instance()->PlayWin();
  PlayEffects();
  UiDelay(*this, kWatchCloseDelay, [this] {
    HideSelf();
    Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::CloseGiftPet{});
  });
}
