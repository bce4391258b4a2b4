// GameSettings: reads with the game's own values for keys never written, writes one batch each.
#include "game/data/GameSettings.h"

#include <algorithm>

#include "engine/store/KeyValueStore.h"
#include "game/data/PlayerData.h"

namespace {

// A stored value that is not one of the choices (an older or damaged save) reads as the first.
template <size_t N>
int OneOf(const std::array<int, N>& choices, int value) {
  // The setters use this check too: a game speed of 70 is stored as 100, not rounded to 80 or 60.
  // The list must not be empty, since front() is the fallback.
  return std::find(choices.begin(), choices.end(), value) != choices.end() ? value : choices.front();
}

}  // namespace

int GameSettings::Read(const char* key, int fallback) { return PlayerData::Store().GetInt(key, fallback); }

void GameSettings::Write(const char* key, int value) {
  // Must be declared before the write and live until the function ends, so that SetInt falls
  // inside the batch.
  PlayerData::Batch batch;
  PlayerData::Store().SetInt(key, value);
}

// Clamped on reading as well as on writing, so a stored 250 still reads as 100 and -5 as 0.
int GameSettings::MusicVolume() { return std::clamp(Read(kMusicVolume, 100), 0, 100); }
void GameSettings::SetMusicVolume(int percent) { Write(kMusicVolume, std::clamp(percent, 0, 100)); }
int GameSettings::EffectsVolume() { return std::clamp(Read(kEffectsVolume, 100), 0, 100); }
void GameSettings::SetEffectsVolume(int percent) { Write(kEffectsVolume, std::clamp(percent, 0, 100)); }
// Stored inverted: 0, which is also the fallback, means on, and any other value reads as off.
bool GameSettings::Vibration() { return Read(kVibrationOff, 0) == 0; }
void GameSettings::SetVibration(bool on) { Write(kVibrationOff, on ? 0 : 1); }
int GameSettings::GameSpeed() { return OneOf(kGameSpeeds, Read(kGameSpeed, kGameSpeeds.front())); }
void GameSettings::SetGameSpeed(int percent) { Write(kGameSpeed, OneOf(kGameSpeeds, percent)); }
int GameSettings::StickSensitivity() {
  // The array's first entry is both the fallback and the answer for an unlisted value, so
  // reordering the choices changes the default.
  return OneOf(kStickSensitivities, Read(kStickSensitivity, kStickSensitivities.front()));
}
void GameSettings::SetStickSensitivity(int percent) {
  Write(kStickSensitivity, OneOf(kStickSensitivities, percent));
}
// Only an exact 1 counts as on, here and in the three switches below; a stray 2 reads as off.
bool GameSettings::FixedStick() { return Read(kFixedStick, 0) == 1; }
void GameSettings::SetFixedStick(bool on) { Write(kFixedStick, on ? 1 : 0); }
bool GameSettings::LargeText() { return Read(kLargeText, 0) == 1; }
void GameSettings::SetLargeText(bool on) { Write(kLargeText, on ? 1 : 0); }
bool GameSettings::ReducedMotion() { return Read(kReducedMotion, 0) == 1; }
void GameSettings::SetReducedMotion(bool on) { Write(kReducedMotion, on ? 1 : 0); }
bool GameSettings::ContrastCones() { return Read(kContrastCones, 0) == 1; }
void GameSettings::SetContrastCones(bool on) { Write(kContrastCones, on ? 1 : 0); }
// at() throws std::out_of_range for an action of 5 or more, before the store is touched.
int GameSettings::Key(size_t action) { return Read(kKeyNames.at(action), 0); }
void GameSettings::SetKey(size_t action, int keyCode) { Write(kKeyNames.at(action), keyCode); }

void GameSettings::ResetAll() {
  PlayerData::Batch batch;
  engine::KeyValueStore& store = PlayerData::Store();
  // Deleting the entries lets each getter return its own fallback again, so no defaults are
  // repeated here. A new setting has to be added to this list by hand, while the loop below
  // follows kKeyNames by itself.
  for (const char* key : {kMusicVolume, kEffectsVolume, kVibrationOff, kGameSpeed, kStickSensitivity,
                          kFixedStick, kLargeText, kReducedMotion, kContrastCones})
    store.DeleteKey(key);
  for (const char* key : kKeyNames) store.DeleteKey(key);
}
