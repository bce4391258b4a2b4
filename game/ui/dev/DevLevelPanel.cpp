// DevLevelPanel: the toggle, the keyboard typing and the four developer operations.
#include "game/ui/dev/DevLevelPanel.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/ui/dev/HackInput.h"

namespace {
// These casts rely on KeyCode using the character's own code for such keys.
constexpr engine::KeyCode kBackquote = static_cast<engine::KeyCode>('`');
constexpr engine::KeyCode kPeriod = static_cast<engine::KeyCode>('.');
constexpr engine::KeyCode kMinus = static_cast<engine::KeyCode>('-');

// The manager is looked up at the click, not at wiring, so it need not exist yet when Awake runs.
void Wire(const engine::Ref<ButtonBase>& button, void (GameManager::*op)()) {
  if (ButtonBase* b = button.Get())
    b->OnClick().AddListener([op] { (GameManager::Instance().Checked().*op)(); });
}
}  // namespace

void DevLevelPanel::Awake() {
  Wire(buttonLoad, &GameManager::LoadHack);
  Wire(buttonNext, &GameManager::NextHack);
  Wire(buttonPrev, &GameManager::PrevHack);
  Wire(buttonSpeed, &GameManager::LoadSpeedHack);
}

bool DevLevelPanel::IsOpen() const {
  const engine::SceneObject* w = window.Get();
  return w && w->ActiveSelf();
}

void DevLevelPanel::Toggle() {
  engine::SceneObject* w = window.Get();
  if (!w) return;
  // Opening moves the panel above its siblings; closing drops the focus, so the next opening does
  // not go on typing into the old field.
  const bool open = !w->ActiveSelf();
  w->SetActive(open);
  if (open)
    GetTransform().SetAsLastSibling();
  else
    Focus(nullptr);
}

void DevLevelPanel::Focus(HackInput* input) {
  // The old field is released first, so focusing the same field again leaves it focused.
  if (HackInput* old = focused_.Get()) old->SetFocused(false);
  focused_.Reset(input);
  if (input) input->SetFocused(true);
}

void DevLevelPanel::Update() {
  engine::Input* keys = GetRuntime().FindService<engine::Input>();
  if (!keys) return;
  // Runs before the typing part, so a key press that closes the window also clears the focus and
  // no typing is read in that frame.
  if (keys->GetKeyDown(engine::KeyCode::F1) || keys->GetKeyDown(kBackquote)) Toggle();
  HackInput* input = focused_.Get();
  if (!input || !IsOpen()) return;
  // Relies on the digit keys having consecutive codes: d = 7 tests Alpha0 + 7 and types '7'.
  for (int d = 0; d <= 9; ++d)
    if (keys->GetKeyDown(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + d)))
      input->Type(static_cast<char>('0' + d));
  if (keys->GetKeyDown(kPeriod)) input->Type('.');
  if (keys->GetKeyDown(kMinus)) input->Type('-');
  if (keys->GetKeyDown(engine::KeyCode::Backspace)) input->Erase();
  // Does the same as the matching button and leaves the focus in place, so another value can be
  // typed straight away.
  if (keys->GetKeyDown(engine::KeyCode::Return)) {
    GameManager& game = GameManager::Instance().Checked();
    if (input == inputLevel.Get())
      game.LoadHack();
    else if (input == inputSpeed.Get())
      game.LoadSpeedHack();
  }
}
