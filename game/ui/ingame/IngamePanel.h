// IngamePanel: the screen over a level being played: the level number or kind, the rescue
// progress, a settings drop-down (sound, quit, replay), the ways to the shop, the islands, the
// puzzle mode and home, and the teaching hands for the islands and the puzzle mode.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/gui/Sprite.h"
#include "game/framework/EventKey.h"
#include "game/ui/Panel.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

class IngamePanel : public Panel {
 public:
  static constexpr float kSettingTime = 0.2f;
  static constexpr float kMenuTime = 0.4f;
  // How far the side menu comes in from the right edge, in screen pixels.
  static constexpr float kMenuWidth = 226.0f;
  static constexpr int kIslandHintLevel = 10;
  static constexpr int kModeHintLevel = 14;
  static constexpr int kLastLockedModeLevel = 13;

  // Wires the buttons and listens to the rescue count and the cat's first move.
  void Start() override;
  void OnDestroy() override;
  // Brings the sound buttons in line with the sound switch.
  void OnEnable() override;
  // The back key does nothing here: a level or home stands on this screen and there is nothing
  // behind it to go back to (hiding it would leave the player with no buttons).
  void Back() override {}

  void StartNewLevel(int level, bool isBonus, bool isRescue);
  void UpdatePetRescue(const Vantrel::EventKey::PetRescueCountParam& record);
  void HasMove();

  void GoHome();
  void OnClickSetting();
  void OnClickVolume();
  void QuitGame();
  void OnClickReplay();
  void OpenShop();
  void OpenArea();
  void OpenMode();

  void UpdateUISound(bool isSound);
  // Slides the side menu in or out (bound in the layout).
  void SetupShowMenu(bool _isShow);

  engine::Ref<engine::Text> levelText;
  engine::Ref<ButtonBase> buttonSeting;
  engine::Ref<ButtonBase> buttonHome;
  engine::Ref<ButtonBase> buttonMode;
  engine::Ref<ButtonBase> buttonReplay;
  engine::Ref<ButtonBase> buttonSoundOn;
  engine::Ref<ButtonBase> buttonSoundOff;
  engine::Ref<ButtonBase> buttonQuit;
  engine::Ref<engine::Transform> settingContent;
  engine::Ref<engine::SceneObject> petProcessParent;
  std::vector<engine::Ref<engine::Image>> petProcess;
  // [0] a pet still caged, [1] a pet freed.
  std::vector<engine::Sprite> petProcessSprite;
  engine::Ref<engine::Transform> menu;
  engine::Ref<engine::Transform> menuDieuhuong;
  std::vector<engine::Ref<engine::Transform>> target;
  engine::Ref<engine::SceneObject> transUI;
  engine::Ref<ButtonBase> buttonArea;
  engine::Ref<ButtonBase> buttonShop;
  bool isShowMenu = false;
  engine::Ref<engine::SceneObject> hand;
  engine::Ref<engine::SceneObject> handMode;
  bool isOpenSetting = false;

 private:
  bool listening_ = false;
  // The islands hand is due on this level and shows once the cat has moved.
  bool islandHintDue_ = false;
  // The same for the puzzle mode's hand, until the mode is opened.
  bool modeHintDue_ = false;
};
