// IngamePanel: a new level's set-up, the rescue icons, the drop-down, the sound switch and the
// ways out of the level.
#include "game/ui/ingame/IngamePanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/ui/ingame/HUDSystem.h"
#include "game/ui/ingame/HomePanel.h"
#include "game/ui/popups/NotEligibleMode.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

// Runs the screen over a level. Start wires the buttons and subscribes to the rescue and
// first-move events, and StartNewLevel resets what the previous level left behind. The two
// teaching hands work in steps: StartNewLevel decides whether each is due, HasMove shows those
// that are, and OpenArea or OpenMode ends the lesson. The helpers here skip references that are
// not set, so a layout may leave out a button or an icon.
void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}
void SetShown(const engine::Ref<ButtonBase>& ref, bool shown) {
  if (ButtonBase* b = ref.Get()) b->Owner().SetActive(shown);
}

// The attention animation a button carries (on itself or a child).
void Animate(const engine::Ref<ButtonBase>& button, bool play) {
  ButtonBase* b = button.Get();
  engine::Animator* animator = b ? b->Owner().GetComponentInChildren<engine::Animator>(true) : nullptr;
  if (!animator) return;
  if (play)
    animator->Play();
  else
    animator->Stop();
}

// Adds a listener without removing earlier ones, so wiring a button twice would run its action
// twice per tap.
void Wire(const engine::Ref<ButtonBase>& button, std::function<void()> fn) {
  if (ButtonBase* b = button.Get()) b->OnClick().AddListener(std::move(fn));
}

}  // namespace

void IngamePanel::Start() {
  Wire(buttonHome, [this] { GoHome(); });
  Wire(buttonSeting, [this] { OnClickSetting(); });
  Wire(buttonSoundOn, [this] { OnClickVolume(); });
  Wire(buttonSoundOff, [this] { OnClickVolume(); });
  Wire(buttonQuit, [this] { QuitGame(); });
  Wire(buttonReplay, [this] { OnClickReplay(); });
  Wire(buttonShop, [this] { OpenShop(); });
  Wire(buttonArea, [this] { OpenArea(); });
  Wire(buttonMode, [this] { OpenMode(); });
  auto& events = EventDispatcher::Instance();
  events.RegisterListener<EventKey::PetRescueCountParam>(this, &IngamePanel::UpdatePetRescue);
  events.RegisterListener<EventKey::HasMove>(this, &IngamePanel::HasMove);
  // Start may not have run by the time the panel is destroyed; this flag lets OnDestroy remove
  // only what was registered.
  listening_ = true;
}

void IngamePanel::OnDestroy() {
  if (!listening_) return;
  auto& events = EventDispatcher::Instance();
  events.RemoveListener<EventKey::PetRescueCountParam>(this, &IngamePanel::UpdatePetRescue);
  events.RemoveListener<EventKey::HasMove>(this, &IngamePanel::HasMove);
  listening_ = false;
}

// Also starts or stops the theme music, because UpdateUISound does both.
void IngamePanel::OnEnable() { UpdateUISound(PlayerData::IsTheme()); }

void IngamePanel::StartNewLevel(int level, bool isBonus, bool isRescue) {
  SetShown(transUI, true);
  if (engine::Transform* s = settingContent.Get()) {
    // A drop-down tween still running would go on writing the scale after the reset, so it is
    // killed first.
    engine::Tweens::Kill(*s);
    s->SetLocalScale({1.0f, 0.0f, 1.0f});
  }
  // Must agree with the zero height set above, or the next tap on settings would play the closing
  // tween on a closed menu.
  isOpenSetting = false;

  // Bonus wins if both flags are set. Otherwise the number is the zero-based level plus 1, so
  // level 0 shows "1".
  if (engine::Text* t = levelText.Get())
    t->SetText(isBonus ? "Bonus" : isRescue ? "Rescue" : std::to_string(int64_t{level} + 1));

  if (isRescue) {
    // Puts every icon back to the caged sprite, since the last rescue level may have left some
    // freed.
    SetShown(petProcessParent, true);
    for (const auto& image : petProcess)
      if (engine::Image* i = image.Get()) i->SetSprite(petProcessSprite.at(0));
  } else {
    SetShown(petProcessParent, false);
  }

  // The islands lesson belongs to its level: a new level takes the hand away unless it is that
  // level again. Both lesson hands wait for the move hint to go (the cat's first move), so no
  // two pointing hands or hints ever stand on screen together.
  SetShown(hand, false);
  SetShown(handMode, false);
  // Level 10 is the one shown as "11". The second test drops the lesson once area 0 has an earning
  // time recorded.
  islandHintDue_ = level == kIslandHintLevel && PlayerData::GetLastTimeEarning(0) == 0;
  Animate(buttonArea, islandHintDue_);
  // Looks at the highest unlocked level, not the one being played, so replaying an earlier level
  // can still bring the hint up while no puzzle level has been unlocked.
  modeHintDue_ = PlayerData::LevelUnlock() == kModeHintLevel && PlayerData::LevelDCUnlock() == 0;
  if (modeHintDue_) Animate(buttonMode, true);
}

// petCount counts from 1: the third pet changes icon 2. A count of 0 or one beyond the icon list
// makes at() throw.
void IngamePanel::UpdatePetRescue(const EventKey::PetRescueCountParam& record) {
  engine::Image& image = petProcess.at(static_cast<size_t>(record.petCount - 1)).Checked();
  image.SetSprite(petProcessSprite.at(1));
}

// Hides the move hint before showing a hand that is due. The due flags stay set, so a further
// event in the same level has the same result.
void IngamePanel::HasMove() {
  SetShown(transUI, false);
  if (islandHintDue_) SetShown(hand, true);
  if (modeHintDue_) SetShown(handMode, true);
}

void IngamePanel::OnClickSetting() {
  const bool wasOpen = isOpenSetting;
  // The flag flips before the tween ends, so a tap in mid-animation reverses the menu. Killing the
  // running tween below keeps two of them from pulling on the same scale.
  isOpenSetting = !isOpenSetting;
  engine::Transform* s = settingContent.Get();
  if (!s) return;
  engine::Tweens::Kill(*s);
  if (wasOpen)
    engine::Tweens::ScaleY(*s, 0.0f, kSettingTime).SetEase(engine::Ease::InBack).SetUpdate(true);
  else
    engine::Tweens::ScaleY(*s, 1.0f, kSettingTime).SetEase(engine::Ease::Flash).SetUpdate(true);
}

// Stores the new value first, then brings the buttons and the music in line with it.
void IngamePanel::OnClickVolume() {
  PlayerData::SetIsTheme(!PlayerData::IsTheme());
  UpdateUISound(PlayerData::IsTheme());
}

// Shows just one of the two buttons, the one for the current state. Turning sound off also ends
// the electric loop; turning it on restarts only the theme.
void IngamePanel::UpdateUISound(bool isSound) {
  SetShown(buttonSoundOn, isSound);
  SetShown(buttonSoundOff, !isSound);
  engine::Ref<SoundManager> sound = SoundManager::Instance();
  if (isSound) {
    sound->PlayThemeSound();
  } else {
    sound->StopThemeSound();
    sound->StopElectricLoop();
  }
}

void IngamePanel::QuitGame() { GetRuntime().RequestQuit(); }

void IngamePanel::OnClickReplay() { GameManager::Instance()->Replay(); }

// Hides itself and clears the level before the home screen is shown.
void IngamePanel::GoHome() {
  HideSelf();
  GameManager::Instance()->Clear();
  HUDSystem::Instance()->Show<HomePanel>(std::any(), HUDSystem::ShowType::KeepCurrent);
}

// Unlike OpenArea this leaves the panel shown, so the shop opens over the level.
void IngamePanel::OpenShop() { HUDSystem::Instance()->ShowShop(); }

void IngamePanel::OpenArea() {
  HideSelf();
  HUDSystem::Instance()->ShowArea();
  // The lesson is taken: the hand goes whatever the level.
  islandHintDue_ = false;
  SetShown(hand, false);
  Animate(buttonArea, false);
}

void IngamePanel::OpenMode() {
  // With LevelUnlock at 13 the player gets the notice and the hint stays due. At 14 the mode
  // opens, which is also the value that makes the hint due.
  if (PlayerData::LevelUnlock() <= kLastLockedModeLevel) {
    HUDSystem* hud = HUDSystem::Instance();
    HUDSystem::BringToFront(hud->Show<NotEligibleMode>(std::any(), HUDSystem::ShowType::KeepCurrent));
    return;
  }
  GameManager::Instance()->PlayMode();
  HUDSystem::Instance()->ShowMode();
  modeHintDue_ = false;
  SetShown(handMode, false);
  Animate(buttonMode, false);
}

// Sets the flag and the arrow even when there is no menu to slide.
void IngamePanel::SetupShowMenu(bool _isShow) {
  isShowMenu = _isShow;
  const engine::Vec2 screen = GetRuntime().GetService<engine::GuiSystem>().ScreenSize();
  // NOLINTNEXTLINE(bugprone-integer-division): a whole pixel on purpose
  const float midHeight = static_cast<float>(static_cast<int>(screen.y) / 2);
  // A scale of -1 in x mirrors the arrow while the menu is out.
  if (engine::Transform* arrow = menuDieuhuong.Get())
    arrow->SetLocalScale(_isShow ? engine::Vec3(-1, 1, 1) : engine::Vec3(1));
  engine::Transform* m = menu.Get();
  if (!m) return;
  // On a screen 1080 wide the menu's position moves to x = 854 when shown and back to 1080 when
  // hidden.
  const float x = _isShow ? screen.x - kMenuWidth : screen.x;
  engine::Tweens::Kill(*m);
  engine::Tweens::Move(*m, {x, midHeight, 0.0f}, kMenuTime).SetEase(engine::Ease::Flash).SetUpdate(true);
}
