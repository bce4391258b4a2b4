// SettingsPanel: the rows' buttons, what each shows, and putting the stored choices into effect.
#include "game/ui/settings/SettingsPanel.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Text.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/FocusNavigator.h"
#include "engine/input/Input.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/FieldOfView.h"
#include "game/platform/Vibration.h"
#include "game/ui/ingame/HUDSystem.h"
#include "game/ui/widgets/ButtonBase.h"
#include "game/ui/widgets/HandTut.h"

namespace {

// Lets the player change the stored settings and puts them into effect across the running game.
// Start wires each button to a method that writes one GameSettings value and calls Changed, which
// runs ApplySettings and then Refresh to redraw the rows. Choosing a key spreads over several
// frames: ListenForKey stores the action in listening_, and Update waits for a key. The panel also
// holds the time scale at zero while shown, and OnDisable puts the chosen speed back.
constexpr const char* kRows = "Window/Rows/";

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// The choice after `value` in a list, round to the first.
template <size_t N>
int NextOf(const std::array<int, N>& choices, int value) {
  // With choices 50, 75 and 100, a value of 75 gives 100, 100 wraps to 50, and 60, which is not in
  // the list, gives 50. The end test has to come before the increment, and the list must not be
  // empty.
  auto it = std::find(choices.begin(), choices.end(), value);
  if (it == choices.end() || ++it == choices.end()) return choices.front();
  return *it;
}

}  // namespace

// These names are also the object names under Window/Rows, used to find each row's buttons and
// value label. Changing one here without the scene object leaves the row without both.
const char* SettingsPanel::RowName(Row row) {
  switch (row) {
    case Row::MusicVolume:
      return "MusicVolume";
    case Row::EffectsVolume:
      return "EffectsVolume";
    case Row::Vibration:
      return "Vibration";
    case Row::GameSpeed:
      return "GameSpeed";
    case Row::StickSensitivity:
      return "StickSensitivity";
    case Row::FixedStick:
      return "FixedStick";
    case Row::TextSize:
      return "TextSize";
    case Row::ReducedMotion:
      return "ReducedMotion";
    case Row::ContrastCones:
      return "ContrastCones";
  }
  return "";
}

SettingsPanel* SettingsPanel::Open() {
  HUDSystem* hud = HUDSystem::Instance();
  // The current screen is kept underneath, so the panel is then brought to the front.
  auto* panel = hud->Show<SettingsPanel>(std::any(), HUDSystem::ShowType::KeepCurrent);
  HUDSystem::BringToFront(panel);
  return panel;
}

// Applies every setting each time, not only the one that changed, so it can be called again at
// will. It sets the time scale to the game speed even while the panel is open, which is why
// Changed sets it back to zero.
void SettingsPanel::ApplySettings(engine::Runtime& runtime) {
  SoundManager::Instance()->ApplyVolumes();
  Vibration::SetEnabled(GameSettings::Vibration());
  // The whole level slows together; the screens' own delays and tweens run on unscaled time.
  runtime.SetTimeScale(static_cast<float>(GameSettings::GameSpeed()) / 100.0f);
  runtime.GetService<engine::GuiSystem>().SetTextScale(
      GameSettings::LargeText() ? GameSettings::kLargeTextScale : 1.0f);
  FieldOfView::SetHighContrast(GameSettings::ContrastCones());
  for (HandTut* hand : runtime.FindObjectsOfType<HandTut>()) hand->ApplyMotion();

  // The level flow's stick (which may be hidden between levels) and any other shown.
  std::vector<engine::FloatingJoystick*> sticks = runtime.FindObjectsOfType<engine::FloatingJoystick>();
  // The flow's stick is added only if the search did not already return it, so no stick is listed
  // twice.
  if (GameManager* flow = runtime.FindObjectOfType<GameManager>())
    if (engine::SceneObject* o = flow->floatingJoystick.Get())
      if (auto* stick = o->GetComponent<engine::FloatingJoystick>();
          stick && std::find(sticks.begin(), sticks.end(), stick) == sticks.end())
        sticks.push_back(stick);
  for (engine::FloatingJoystick* stick : sticks) {
    // Stored as a percentage and handed on as a factor: 150 becomes 1.5.
    stick->SetSensitivity(static_cast<float>(GameSettings::StickSensitivity()) / 100.0f);
    stick->SetFixed(GameSettings::FixedStick());
  }

  auto& input = runtime.GetService<engine::Input>();
  runtime.GetService<engine::FocusNavigator>();  // every screen answers the keys and the gamepad
  // The index serves both as the settings slot and as the KeyAction value, so the order of
  // kKeyNames has to match that enum.
  for (size_t i = 0; i < GameSettings::kKeyNames.size(); ++i)
    input.SetActionKey(static_cast<engine::KeyAction>(i), static_cast<engine::KeyCode>(GameSettings::Key(i)));
}

// --- Buttons ---

ButtonBase* SettingsPanel::ButtonAt(const std::string& path) const {
  // The path is relative to the panel. A missing object and an object without a button both give
  // null and the same warning.
  engine::Transform* t = GetTransform().Find(path);
  ButtonBase* b = t ? t->Owner().GetComponent<ButtonBase>() : nullptr;
  if (!b) engine::Log::Warning("SettingsPanel: no button at '" + path + "'");
  return b;
}

void SettingsPanel::Wire(const std::string& path, std::function<void()> fn) {
  // A missing button is passed over, so one gap in the layout does not keep the other rows from
  // being wired.
  if (ButtonBase* b = ButtonAt(path)) b->OnClick().AddListener(std::move(fn));
}

void SettingsPanel::Start() {
  if (wired_) return;
  wired_ = true;
  // Builds paths such as Window/Rows/MusicVolume/Minus.
  auto row = [](Row r, const char* button) { return std::string(kRows) + RowName(r) + "/" + button; };
  Wire(row(Row::MusicVolume, "Minus"), [this] { StepMusicVolume(-kVolumeStep); });
  Wire(row(Row::MusicVolume, "Plus"), [this] { StepMusicVolume(kVolumeStep); });
  Wire(row(Row::EffectsVolume, "Minus"), [this] { StepEffectsVolume(-kVolumeStep); });
  Wire(row(Row::EffectsVolume, "Plus"), [this] { StepEffectsVolume(kVolumeStep); });
  Wire(row(Row::Vibration, "Toggle"), [this] { ToggleVibration(); });
  Wire(row(Row::GameSpeed, "Toggle"), [this] { NextGameSpeed(); });
  Wire(row(Row::StickSensitivity, "Toggle"), [this] { NextStickSensitivity(); });
  Wire(row(Row::FixedStick, "Toggle"), [this] { ToggleFixedStick(); });
  Wire(row(Row::TextSize, "Toggle"), [this] { ToggleTextSize(); });
  Wire(row(Row::ReducedMotion, "Toggle"), [this] { ToggleReducedMotion(); });
  Wire(row(Row::ContrastCones, "Toggle"), [this] { ToggleContrastCones(); });
  // The index is captured by value, because the handler runs long after the loop; it is also the
  // action number that Update casts to KeyAction.
  for (size_t i = 0; i < kKeyButtons.size(); ++i)
    Wire(std::string(kRows) + "Keys/" + kKeyButtons.at(i), [this, i] { ListenForKey(i); });
  Wire("Window/ButtonClose", [this] { Close(); });
  Wire("Window/ButtonDone", [this] { Close(); });
}

void SettingsPanel::OnEnable() {
  // A choice left unfinished at an earlier showing must not catch the first key pressed now.
  listening_ = -1;
  // The level waits while the player is in the settings (the screens run on unscaled time).
  GetRuntime().SetTimeScale(0.0f);
  Refresh();
}

void SettingsPanel::OnDisable() {
  listening_ = -1;
  // Reads the stored speed instead of one remembered from OnEnable, so a speed chosen in the panel
  // takes effect on leaving: 75 gives 0.75.
  GetRuntime().SetTimeScale(static_cast<float>(GameSettings::GameSpeed()) / 100.0f);
}

void SettingsPanel::Close() {
  listening_ = -1;
  HideSelf();
}

void SettingsPanel::Back() {
  // While a key is being chosen, back ends or continues that choice and leaves the panel open. If
  // Update runs again later in the frame after the choice has ended, it finds listening_ at -1 and
  // does nothing.
  if (listening_ >= 0) {
    Update();  // the key that came as the back key may be the one being chosen
    return;
  }
  Panel::Back();
}

void SettingsPanel::Update() {
  if (listening_ < 0) return;
  // The key that pressed the button (Return or the gamepad's A) is not the key chosen.
  if (!armed_) {
    // The first call after ListenForKey only arms the panel; keys are read from the next call on.
    armed_ = true;
    return;
  }
  auto& input = GetRuntime().GetService<engine::Input>();
  const engine::KeyCode key = input.FirstKeyDown();
  const bool cancel =
      input.GetKeyDown(engine::KeyCode::Escape) || input.GetKeyDown(engine::KeyCode::GamepadB);
  // With no key and no cancel the panel goes on listening, with no time limit.
  if (key == engine::KeyCode::None && !cancel) return;
  const auto action = static_cast<size_t>(listening_);
  // Cleared before the labels are redrawn, as Refresh would otherwise still show the dots for this
  // action. The action number is saved first.
  listening_ = -1;
  // Escape stays the back key whatever is chosen; Return and Space press the focused button.
  if (!cancel && key != engine::KeyCode::Return && key != engine::KeyCode::Space) {
    // A key already doing another action trades places: that action takes this one's old key, so
    // no key does two things and none is left without a key.
    const engine::KeyCode old = input.ActionKey(static_cast<engine::KeyAction>(action));
    // The batch stays open over both writes of a trade and over Changed.
    PlayerData::Batch batch;
    // If this action has W and another has S, choosing S gives the other W and this one S. The
    // comparison reads the keys held by Input, which do not change until Changed applies the
    // settings, so the writes in the loop cannot disturb it. Choosing the key the action already
    // has matches no other action.
    for (size_t other = 0; other < GameSettings::kKeyNames.size(); ++other)
      if (other != action && input.ActionKey(static_cast<engine::KeyAction>(other)) == key)
        GameSettings::SetKey(other, static_cast<int>(old));
    GameSettings::SetKey(action, static_cast<int>(key));
    Changed();
  } else {
    // A cancelled choice, or Return or Space, stores nothing; the label goes back from the dots to
    // the old key.
    Refresh();
  }
}

void SettingsPanel::ListenForKey(size_t action) {
  // Called while another action is waiting, this moves the waiting to the new one, since
  // listening_ holds a single action.
  listening_ = static_cast<int>(action);
  armed_ = false;
  Refresh();
}

// --- Changes ---

void SettingsPanel::StepMusicVolume(int delta) {
  // No range is checked here: at 100 a plus step hands 100 plus kVolumeStep to the setter.
  GameSettings::SetMusicVolume(GameSettings::MusicVolume() + delta);
  Changed();
}
void SettingsPanel::StepEffectsVolume(int delta) {
  GameSettings::SetEffectsVolume(GameSettings::EffectsVolume() + delta);
  Changed();
}
void SettingsPanel::ToggleVibration() {
  GameSettings::SetVibration(!GameSettings::Vibration());
  Changed();
}
void SettingsPanel::NextGameSpeed() {
  // The button only steps forward, so an earlier speed is reached by going round the list.
  GameSettings::SetGameSpeed(NextOf(GameSettings::kGameSpeeds, GameSettings::GameSpeed()));
  Changed();
}
void SettingsPanel::NextStickSensitivity() {
  GameSettings::SetStickSensitivity(
      NextOf(GameSettings::kStickSensitivities, GameSettings::StickSensitivity()));
  Changed();
}
void SettingsPanel::ToggleFixedStick() {
  GameSettings::SetFixedStick(!GameSettings::FixedStick());
  Changed();
}
void SettingsPanel::ToggleTextSize() {
  GameSettings::SetLargeText(!GameSettings::LargeText());
  Changed();
}
void SettingsPanel::ToggleReducedMotion() {
  // Tutorial hands are told at once through ApplySettings, while a reward chest reads the setting
  // when its next shake is due.
  GameSettings::SetReducedMotion(!GameSettings::ReducedMotion());
  Changed();
}
void SettingsPanel::ToggleContrastCones() {
  GameSettings::SetContrastCones(!GameSettings::ContrastCones());
  Changed();
}

void SettingsPanel::Changed() {
  // Has to come before Refresh, because the key labels are read from Input, which gets the new
  // keys here.
  ApplySettings(GetRuntime());
  if (IsShown()) GetRuntime().SetTimeScale(0.0f);  // the level still waits; the new speed comes on closing
  Refresh();
}

// --- What the rows show ---

std::string SettingsPanel::ValueText(Row row) const {
  switch (row) {
    case Row::MusicVolume:
      return std::to_string(GameSettings::MusicVolume()) + " %";
    case Row::EffectsVolume:
      return std::to_string(GameSettings::EffectsVolume()) + " %";
    case Row::Vibration:
      return OnOff(GameSettings::Vibration());
    case Row::GameSpeed:
      return std::to_string(GameSettings::GameSpeed()) + " %";
    case Row::StickSensitivity:
      return std::to_string(GameSettings::StickSensitivity()) + " %";
    case Row::FixedStick:
      return OnOff(GameSettings::FixedStick());
    case Row::TextSize:
      return GameSettings::LargeText() ? "Large" : "Normal";
    case Row::ReducedMotion:
      return OnOff(GameSettings::ReducedMotion());
    case Row::ContrastCones:
      return OnOff(GameSettings::ContrastCones());
  }
  // Reached only by a value outside the enum, since every case above returns.
  return "";
}

engine::Text* SettingsPanel::ValueLabel(Row row) const {
  engine::Transform* t = GetTransform().Find(std::string(kRows) + RowName(row) + "/Value");
  // A missing label gives null without a warning, and Refresh skips that row.
  return t ? t->Owner().GetComponent<engine::Text>() : nullptr;
}

engine::Text* SettingsPanel::KeyLabel(size_t action) const {
  engine::Transform* t =
      GetTransform().Find(std::string(kRows) + "Keys/" + kKeyButtons.at(action) + "/Label");
  return t ? t->Owner().GetComponent<engine::Text>() : nullptr;
}

void SettingsPanel::Refresh() {
  // The counter is cast straight to Row, so the rows must be numbered from 0 without gaps and
  // kRowCount must match them.
  for (int i = 0; i < kRowCount; ++i)
    if (engine::Text* t = ValueLabel(static_cast<Row>(i))) t->SetText(ValueText(static_cast<Row>(i)));
  const auto& input = GetRuntime().GetService<engine::Input>();
  for (size_t i = 0; i < kKeyButtons.size(); ++i) {
    engine::Text* t = KeyLabel(i);
    if (!t) continue;
    // When nothing is being chosen listening_ is -1, which no index equals, so each button shows
    // its real key.
    const std::string key = static_cast<int>(i) == listening_
                                ? "..."
                                : engine::Input::KeyLabel(input.ActionKey(static_cast<engine::KeyAction>(i)));
    // The label has two lines: the action's name from kKeyButtons, then its key or the dots.
    t->SetText(std::string(kKeyButtons.at(i)) + "\n" + key);
  }
}
