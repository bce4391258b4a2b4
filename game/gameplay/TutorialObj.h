// TutorialObj: a hint that appears after the cat's first pickup of food, a hiding item or a cannon.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

class TutorialObj : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;
  // Shows the hint, when the scene gave one.
  void ActiveTut();

  engine::Ref<engine::SceneObject> TutObj;
};
