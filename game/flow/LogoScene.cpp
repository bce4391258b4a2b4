// LogoScene: the logo fade (the tweening library's default ease) and the switch to the main scene.
#include "game/flow/LogoScene.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Image.h"
#include "engine/tween/Tweens.h"

// Fades the logo in over duration seconds, then loads the scene at nextSceneIndex; without an
// image it waits the same time, so both paths end in ShowNextScene.
void LogoScene::Awake() { engine::Time::SetTimeScale(1.0f); }

void LogoScene::Start() { DoAnimate(); }

engine::Routine LogoScene::NextSceneAfterWait() {
  co_await engine::WaitForSeconds(duration);
  ShowNextScene();
}

void LogoScene::DoAnimate() {
  engine::Image* image = GetComponent<engine::Image>();
  if (!image) {
    engine::Log::Error("Add for me the image logo please :)");
    StartRoutine(NextSceneAfterWait());
    return;
  }
  engine::Color color = image->GetColor();
  // Only the alpha is replaced, so the image keeps its own tint while it fades from kStartAlpha to
  // 1.
  color.a = kStartAlpha;
  image->SetColor(color);
  GetTransform().SetLocalScale(engine::Vec3(1.0f));
  engine::Ref<engine::Image> picture(image);
  // Each tween step reads and writes the colour through a checked reference rather than the raw
  // pointer.
  engine::Tweens::FadeColor([picture] { return picture.Checked().GetColor(); },
                            [picture](engine::Color c) { picture.Checked().SetColor(c); }, 1.0f, duration)
      .SetTarget(&Owner())
      .OnComplete([this] { ShowNextScene(); });
}

void LogoScene::ShowNextScene() { GetRuntime().LoadScene(nextSceneIndex); }
