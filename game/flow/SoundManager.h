// SoundManager: plays every sound of the game, one audio source per sound, gated by the sound switch.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/SingletonFreeAlive.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Each sound has its own source set in the main scene, so sounds overlap freely and a repeated call
// restarts the same source. While the switch (PlayerData::IsTheme) is off nothing new starts; the
// two stop operations always work.
//
// The theme plays in the mixer's music group, every other sound in the effects group; the player's
// two volumes (GameSettings) set the groups.
class SoundManager : public SingletonFreeAlive<SoundManager> {
 public:
  void Start() override;

  // Gives the mixer's music and effects groups the player's volumes.
  void ApplyVolumes();

  void PlayThemeSound();
  void StopThemeSound();
  void PlayButtonSound();
  void PlayCatStepSound();
  void PlayDoorSound();
  void PlayElectricShock();
  void PlayElectricLoop();
  void StopElectricLoop();
  void PlayCatFood();
  void PlayCatBad();
  void PlayCatCorious();
  void PlayLose();
  void PlayWin();
  void PlayPet();
  void PlayTeleport();
  void PlayCoin();
  void PlayChest();
  void PlayExploreRocket();

  engine::Ref<engine::AudioSource> themeSound;
  engine::Ref<engine::AudioSource> buttonSound;
  engine::Ref<engine::AudioSource> catStepSound;
  engine::Ref<engine::AudioSource> doorSound;
  // Plays while its object is active.
  engine::Ref<engine::AudioSource> ElectricLoop;
  engine::Ref<engine::AudioSource> ElectricShock;
  engine::Ref<engine::AudioSource> catFood;
  engine::Ref<engine::AudioSource> meowBad;
  engine::Ref<engine::AudioSource> meowCorious;
  engine::Ref<engine::AudioSource> loseSound;
  engine::Ref<engine::AudioSource> win1Sound;
  engine::Ref<engine::AudioSource> win2Sound;
  engine::Ref<engine::AudioSource> teleSound;
  engine::Ref<engine::AudioSource> coinSound;
  engine::Ref<engine::AudioSource> chestSound;
  engine::Ref<engine::AudioSource> exploRocket;
  // Clips for the electric shock, one picked at random each time.
  std::vector<std::shared_ptr<engine::AudioClip>> ElectricShockClips;
};
