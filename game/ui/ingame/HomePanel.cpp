// HomePanel: its three ways out and the labels it fills when shown.
#include "game/ui/ingame/HomePanel.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/gui/Text.h"
#include "engine/input/Input.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/ui/ingame/HUDSystem.h"

// Fills the home screen's labels and leads out of it. Awake wires the buttons once, while OnEnable
// reads PlayerData again each time the screen is enabled. The ways out hide this panel first, then
// hand over to HUDSystem or GameManager.
void HomePanel::Awake() {
  if (ButtonBase* b = tabAreas.Get()) b->OnClick().AddListener([this] { OpenArea(); });
  if (ButtonBase* b = buttonPlay.Get()) b->OnClick().AddListener([this] { PlayGame(); });
  if (ButtonBase* b = buttonShop.Get()) b->OnClick().AddListener([this] { OpenShop(); });
}

void HomePanel::OnEnable() {
  // LevelUnlock counts from 0, so 0 shows "Level 1". Widening to 64 bits before adding 1 keeps the
  // largest int from overflowing.
  if (engine::Text* t = textBtnPlay.Get())
    t->SetText("Level " + std::to_string(int64_t{PlayerData::LevelUnlock()} + 1));
  if (engine::Text* t = textStar.Get()) t->SetText(std::to_string(PlayerData::Star()));
}

void HomePanel::Update() {
  engine::Input* input = GetRuntime().FindService<engine::Input>();
  // Acts on the key going down, so one press adds the coins once.
  if (input && input->GetKeyDown(engine::KeyCode::C)) PlayerData::AddCoin(kDeveloperCoins);
}

void HomePanel::OpenShop() {
  HideSelf();
  HUDSystem::Instance()->ShowShop();
}

void HomePanel::OpenArea() {
  HideSelf();
  HUDSystem::Instance()->ShowArea();
}

void HomePanel::PlayGame() {
  HideSelf();
  GameManager::Instance()->PlayGame();
}
