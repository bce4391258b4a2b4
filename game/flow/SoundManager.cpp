// SoundManager: each operation starts (or stops) its own source; starting is gated by the sound switch.
#include "game/flow/SoundManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"

namespace {

// A source the main scene did not set plays nothing (a manager made on demand has none).
void Play(const engine::Ref<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.Get()) s->Play();
}

// A call that arrives while the source is still sounding is dropped, so frequent repeats let the
// current playback run on instead of starting it again.
void PlayUnlessPlaying(const engine::Ref<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.Get(); s && !s->IsPlaying()) s->Play();
}

}  // namespace

void SoundManager::Start() {
  // The theme joins its group and the groups get their volumes before playback begins, so its
  // first moments already follow the player's music setting.
  if (engine::AudioSource* theme = themeSound.Get()) theme->SetGroup(engine::AudioGroup::Music);
  ApplyVolumes();
  PlayThemeSound();
}

void SoundManager::ApplyVolumes() {
  auto& mixer = GetRuntime().GetService<engine::AudioMixer>();
  // The settings hold percentages and the mixer takes fractions: 50 becomes 0.5.
  mixer.SetGroupVolume(engine::AudioGroup::Music, static_cast<float>(GameSettings::MusicVolume()) / 100.0f);
  mixer.SetGroupVolume(engine::AudioGroup::Effects,
                       static_cast<float>(GameSettings::EffectsVolume()) / 100.0f);
}

void SoundManager::PlayThemeSound() {
  // The switch is read only at the call, so turning it on later starts no theme until this runs
  // again.
  if (PlayerData::IsTheme()) PlayUnlessPlaying(themeSound);
}

// The switch is not consulted, so the theme can still be stopped after it has been turned off.
void SoundManager::StopThemeSound() {
  if (engine::AudioSource* s = themeSound.Get(); s && s->IsPlaying()) s->Stop();
}

void SoundManager::PlayButtonSound() {
  if (PlayerData::IsTheme()) Play(buttonSound);
}

void SoundManager::PlayCatStepSound() {
  if (PlayerData::IsTheme()) PlayUnlessPlaying(catStepSound);
}

void SoundManager::PlayDoorSound() {
  if (PlayerData::IsTheme()) PlayUnlessPlaying(doorSound);
}

void SoundManager::PlayElectricShock() {
  if (!PlayerData::IsTheme()) return;
  engine::AudioSource* s = ElectricShock.Get();
  if (!s) return;
  if (!ElectricShockClips.empty()) {
    // The upper bound is exclusive: three clips give 0, 1 or 2. With an empty list the draw is
    // skipped and the source plays the clip it already has.
    const int pick = GetRuntime().Rng().Range(0, static_cast<int>(ElectricShockClips.size()));
    s->SetClip(ElectricShockClips.at(static_cast<size_t>(pick)));
  }
  s->Play();
}

void SoundManager::PlayElectricLoop() {
  if (!PlayerData::IsTheme()) return;
  // The loop is driven by its object's active state, not by Play, so StopElectricLoop must
  // deactivate that same object to end it.
  if (engine::AudioSource* s = ElectricLoop.Get()) s->Owner().SetActive(true);
}

void SoundManager::StopElectricLoop() {
  if (engine::AudioSource* s = ElectricLoop.Get()) s->Owner().SetActive(false);
}

void SoundManager::PlayCatFood() {
  if (PlayerData::IsTheme()) Play(catFood);
}
void SoundManager::PlayCatBad() {
  if (PlayerData::IsTheme()) Play(meowBad);
}
void SoundManager::PlayCatCorious() {
  if (PlayerData::IsTheme()) Play(meowCorious);
}
void SoundManager::PlayLose() {
  if (PlayerData::IsTheme()) Play(loseSound);
}
void SoundManager::PlayWin() {
  if (!PlayerData::IsTheme()) return;
  Play(win1Sound);
  Play(win2Sound);
}
void SoundManager::PlayPet() {
  // Shares its source with PlayWin, so changing that source's clip or settings affects both.
  if (PlayerData::IsTheme()) Play(win1Sound);
}
void SoundManager::PlayTeleport() {
  if (PlayerData::IsTheme()) Play(teleSound);
}
void SoundManager::PlayCoin() {
  if (PlayerData::IsTheme()) Play(coinSound);
}
void SoundManager::PlayChest() {
  if (PlayerData::IsTheme()) Play(chestSound);
}
void SoundManager::PlayExploreRocket() {
  if (PlayerData::IsTheme()) Play(exploRocket);
}
