// ResultPanel: the screen at the end of a level: after a win a key toward the chest, next level
// with 20 coins or 100 for a video, and the chest after every third key; after a loss replay or a
// skip for a video.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/Panel.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Slider;
class Text;
class Transform;
}  // namespace engine

class ResultPanel : public Panel {
 public:
  static constexpr int kNextLevelCoins = 20;
  static constexpr int kVideoCoins = 100;
  static constexpr int kKeysPerChest = 3;
  static constexpr float kButtonDelay = 1.5f;
  static constexpr float kNextLevelDelay = 0.75f;
  static constexpr float kVideoNextDelay = 1.0f;
  static constexpr float kSkipDelay = 0.5f;

  // Wires the four buttons and listens for the gift-pet popup closing.
  void Start() override;
  void OnDestroy() override;
  // The back key ends a replay of the loss; otherwise it does nothing: the finished level waits for
  // one of the result's own choices.
  void Back() override;

  // Prepares the panel for a finished level.
  void InitResult(bool isWin, bool isRescue_);
  // Opens the chest once three keys are collected.
  void CheckRewardBox();
  // Places the keys; the one just won flies in from its start point.
  void UpdateUIStars();
  // The keys fly into the chest, it shakes and opens, and the box reward follows.
  void AnimationChest();

  void NextLevel();
  void X5Reward();
  void ReplayGame();
  void ClaimRewardFail();

  engine::Ref<engine::SceneObject> winPanel;
  engine::Ref<engine::SceneObject> losePanel;
  // The loss line, which names what ended the level (caught, shocked, shot).
  engine::Ref<engine::Text> loseText;
  // The loss title above it, which names the cause too ("Caught!", "Zapped!").
  engine::Ref<engine::Text> loseTitle;
  engine::Ref<ButtonBase> buttonNextLV;
  engine::Ref<ButtonBase> buttonReplay;
  engine::Ref<ButtonBase> buttonX5;
  engine::Ref<ButtonBase> buttonRewardFail;
  std::vector<engine::Ref<engine::SceneObject>> stars;
  std::vector<engine::Ref<engine::SceneObject>> keys;
  engine::Ref<engine::SceneObject> chest;
  engine::Ref<engine::SceneObject> lockUI;
  engine::Ref<engine::Transform> posKeyTmp;
  engine::Ref<engine::Slider> sliderChest;
  engine::Ref<engine::Text> valueKey;
  engine::Ref<engine::ParticleSystem> effect;
  bool hasDoneAction = false;
  bool isRescue = false;

 private:
  bool listening_ = false;
};
