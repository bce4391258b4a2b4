// GameSettings: the player's choices of how the game plays and looks, kept with the player's record.
//
// Each choice is an integer entry of the same key-value store PlayerData uses; a key never written
// reads as the game's own value, so a player who changes nothing plays the game as it is made.
// Every setter writes in one batch of its own; applying a choice is the caller's (the settings
// screen's) affair.
#pragma once

#include <array>
#include <cstddef>

class GameSettings {
 public:
  // Stored keys (fixed: saved games depend on them).
  static constexpr const char* kMusicVolume = "setMusicVolume";
  static constexpr const char* kEffectsVolume = "setEffectsVolume";
  static constexpr const char* kVibrationOff = "setVibrationOff";
  static constexpr const char* kGameSpeed = "setGameSpeed";
  static constexpr const char* kStickSensitivity = "setStickSensitivity";
  static constexpr const char* kFixedStick = "setFixedStick";
  static constexpr const char* kLargeText = "setLargeText";
  static constexpr const char* kReducedMotion = "setReducedMotion";
  static constexpr const char* kContrastCones = "setContrastCones";
  // One key per remappable key; 0 (never written) keeps the game's own key.
  static constexpr std::array<const char*, 5> kKeyNames = {"setKeyUp", "setKeyDown", "setKeyLeft",
                                                           "setKeyRight", "setKeyBack"};

  // The choices offered for the stepped settings, the game's own value first.
  static constexpr std::array<int, 3> kGameSpeeds = {100, 80, 60};
  static constexpr std::array<int, 3> kStickSensitivities = {100, 150, 200};
  // How much larger labels may grow with large text (as far as their boxes allow).
  static constexpr float kLargeTextScale = 1.3f;

  // Volumes in percent, 0 to 100 (100 when never set).
  static int MusicVolume();
  static void SetMusicVolume(int percent);
  static int EffectsVolume();
  static void SetEffectsVolume(int percent);
  static bool Vibration();
  static void SetVibration(bool on);
  // Percent of the level's normal speed: one of kGameSpeeds (anything else stored reads as 100).
  static int GameSpeed();
  static void SetGameSpeed(int percent);
  // Percent: how much a drag of the stick counts (200 reaches full tilt with half the drag).
  static int StickSensitivity();
  static void SetStickSensitivity(int percent);
  // The stick stays where it was first placed instead of following each new press.
  static bool FixedStick();
  static void SetFixedStick(bool on);
  static bool LargeText();
  static void SetLargeText(bool on);
  // No shaking, bobbing hints or flying coins (what they stand for still happens).
  static bool ReducedMotion();
  static void SetReducedMotion(bool on);
  // View cones with a thicker rim and strong hatching.
  static bool ContrastCones();
  static void SetContrastCones(bool on);
  // The key chosen for one remappable action (index into kKeyNames), 0 for the game's own.
  static int Key(size_t action);
  static void SetKey(size_t action, int keyCode);

  // Every choice back to the game's own (one batch).
  static void ResetAll();

 private:
  static int Read(const char* key, int fallback);
  static void Write(const char* key, int value);
};
