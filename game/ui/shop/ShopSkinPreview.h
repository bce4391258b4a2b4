// ShopSkinPreview: puts the shop's 3D stand in front of the camera so that it shows inside a
// window of the screen, at a size that fills it, with a plain stage behind it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

// Sits on a plain (not laid out) object under the shop; its children are the stand and the stage.
// They are moved to an object of their own outside the canvas, whose scale would squash them,
// which is shown and hidden with the shop.
class ShopSkinPreview : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Follows the camera and the window after everything has moved this frame.
  void LateUpdate() override;

  // The object that carries the stand and the stage in the world.
  engine::SceneObject* Stage3D() const { return root_.Get(); }

  // The part of the screen the preview fills.
  engine::Ref<engine::RectTransform> window;
  // The plain backdrop behind the stand (unlit), sized to the window.
  engine::Ref<engine::SceneObject> stage;
  // How far in front of the camera the stand sits, and the height it takes of the window.
  float distance = 4.0f;
  float fill = 0.8f;
  // The height of the thing on the stand, in its own units.
  float subjectHeight = 0.9f;
  // Degrees the stand leans toward the camera, so the pet is seen a little from above.
  float tilt = 18.0f;

 private:
  engine::Ref<engine::SceneObject> root_;
};
