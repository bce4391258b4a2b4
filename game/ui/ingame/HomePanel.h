// HomePanel: the home screen: the next level and the star total, and the ways to play, the shop
// and the islands.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/gui/Sprite.h"
#include "game/ui/Panel.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class HomePanel : public Panel {
 public:
  // The developer shortcut's gift.
  static constexpr int kDeveloperCoins = 5000;

  // Wires the islands tab, play and shop.
  void Awake() override;
  // Shows the next level's number and the star total.
  void OnEnable() override;
  // Developer shortcut: the C key adds coins (phones have no such key).
  void Update() override;
  // The back key does nothing here: a level or home stands on this screen and there is nothing
  // behind it to go back to (hiding it would leave the player with no buttons).
  void Back() override {}

  void OpenShop();
  void OpenArea();
  void PlayGame();

  engine::Ref<ButtonBase> tabAreas;
  engine::Ref<ButtonBase> tabHome;
  engine::Ref<ButtonBase> tabSkin;
  engine::Ref<engine::Transform> contentHome;
  engine::Vec2 sizePanel{0.0f};
  int currentTab = 0;
  engine::Sprite spriteCurrent;
  engine::Ref<engine::Text> textBtnPlay;
  engine::Ref<engine::Text> textStar;
  engine::Ref<ButtonBase> buttonPlay;
  engine::Ref<ButtonBase> buttonBuild;
  engine::Ref<ButtonBase> buttonShop;
};
