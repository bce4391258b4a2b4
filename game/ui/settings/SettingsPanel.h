// SettingsPanel: the settings screen, opened from the in-game settings drop-down: music and effects
// volumes, vibration, game speed, the stick's sensitivity and a fixed stick, text size, reduced
// motion, high-contrast cones and the keyboard's keys. Every choice is saved at once and applied at
// once; the level waits while the screen is open.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/Panel.h"

namespace engine {
class Runtime;
class Text;
}  // namespace engine
class ButtonBase;

class SettingsPanel : public Panel {
 public:
  static constexpr int kVolumeStep = 10;

  // The rows of the screen, by the names their objects have under "Window/Rows".
  enum class Row {
    MusicVolume,
    EffectsVolume,
    Vibration,
    GameSpeed,
    StickSensitivity,
    FixedStick,
    TextSize,
    ReducedMotion,
    ContrastCones,
  };
  static constexpr int kRowCount = 9;
  static const char* RowName(Row row);
  // The remappable keys' buttons under "Window/Rows/Keys", in the order of GameSettings::kKeyNames.
  static constexpr std::array<const char*, 5> kKeyButtons = {"Up", "Down", "Left", "Right", "Back"};

  // Shows the screen in front of the others.
  static SettingsPanel* Open();
  // Puts every stored choice into effect: mixer volumes, vibration, time scale, the stick, text
  // size, cones and keys. Run when the screens start and after each change.
  static void ApplySettings(engine::Runtime& runtime);

  // Wires the buttons.
  void Start() override;
  // Shows the stored values; the level waits while the screen is open.
  void OnEnable() override;
  // The level goes on at the player's speed.
  void OnDisable() override;
  // Takes the next key pressed while a key button waits for one.
  void Update() override;

  void StepMusicVolume(int delta);
  void StepEffectsVolume(int delta);
  void ToggleVibration();
  void NextGameSpeed();
  void NextStickSensitivity();
  void ToggleFixedStick();
  void ToggleTextSize();
  void ToggleReducedMotion();
  void ToggleContrastCones();
  // The key button of an action waits for the next key (Escape leaves the key as it was).
  void ListenForKey(size_t action);
  bool ListeningForKey() const { return listening_ >= 0; }
  // While a key button waits, the back key cancels the wait instead of closing the screen.
  void Back() override;
  void Close();

  // The text a row shows for its value ("80 %", "On", "Large").
  std::string ValueText(Row row) const;

 private:
  void Changed();
  void Refresh();
  engine::Text* ValueLabel(Row row) const;
  engine::Text* KeyLabel(size_t action) const;
  ButtonBase* ButtonAt(const std::string& path) const;
  void Wire(const std::string& path, std::function<void()> fn);
  int listening_ = -1;
  bool armed_ = false;  // the wait has outlived the frame it began in
  bool wired_ = false;
};
