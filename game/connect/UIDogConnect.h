// UIDogConnect: the screen over the connect puzzle: back and skip while playing, the win panel with
// its two coin choices, and the notice for a locked level or when every level is done.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ui/Panel.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class UIDogConnect : public Panel {
 public:
  static constexpr int kNextLevelCoins = 20;
  static constexpr int kVideoCoins = 100;
  static constexpr float kNextLevelDelay = 0.75f;
  static constexpr float kVideoNextDelay = 1.0f;

  // Binds the five buttons and listens for the mode's notices and its win (kept while hidden).
  void Awake() override;
  void OnDestroy() override;
  // Every display starts playing: no win panel, no notice.
  void OnEnable() override;
  // Leaving the mode drops a next board still pending from the win panel: it would be built while
  // the mode is hidden, and entering again would build a second one over it.
  void OnDisable() override;
  // The device's back key (Escape on desktop) leaves the mode, as the back button does.
  void Back() override;

  void ShowResultDC();
  void NextLevel();
  void X5Reward();
  void SkipLevel();
  void ComingSoonDogConnect();
  void UnlockXDogConnect(int n);
  // Leaves the mode: the board goes and the level flow plays the main-mode level again.
  void OnOk();

  engine::Ref<engine::SceneObject> winPanel;
  engine::Ref<engine::SceneObject> ingamePanel;
  engine::Ref<engine::SceneObject> NotifyPanel;
  engine::Ref<engine::Text> contentNoti;
  engine::Ref<ButtonBase> buttonBack;
  engine::Ref<ButtonBase> buttonSkipLevel;
  engine::Ref<ButtonBase> buttonX5Reward;
  engine::Ref<ButtonBase> buttonNextLevel;
  engine::Ref<ButtonBase> buttonOkNoti;
  bool hasDoneAction = false;

 private:
  bool listening_ = false;
  // The win panel's delayed call that builds the next board.
  engine::Tween pendingNext_;
};
