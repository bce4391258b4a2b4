// LogoScene: the boot scene's logo: fades the picture in, then loads the main scene by build index.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Sits on the logo picture's own object (an engine Image). Without a picture it only waits.
class LogoScene : public engine::Component {
 public:
  // Sets the time scale to 1: the game runs at normal speed from here on.
  void Awake() override;
  void Start() override;

  void DoAnimate();
  // Loads the scene at nextSceneIndex, replacing this one.
  void ShowNextScene();

  // Seconds of the fade, and of the wait when there is no picture.
  float duration = 0.5f;
  int nextSceneIndex = 1;

  // The picture's alpha when the fade begins (10/255).
  static constexpr float kStartAlpha = 0.039215688f;

 private:
  engine::Routine NextSceneAfterWait();
};
