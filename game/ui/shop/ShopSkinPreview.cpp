// ShopSkinPreview: the stand's place, size and lean in front of the drawing camera.
#include "game/ui/shop/ShopSkinPreview.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Camera.h"

namespace {
// How far the stage stands behind the subject.
constexpr float kStageBehind = 1.5f;
}  // namespace

void ShopSkinPreview::Awake() {
  engine::SceneObject& root = GetRuntime().CreateObject("ShopPreview", Owner().GetScene());
  root_.Reset(&root);
  engine::Transform& own = GetTransform();
  while (own.ChildCount() > 0) own.GetChild(0).SetParent(&root.GetTransform(), false);
  root.SetActive(Owner().ActiveInHierarchy());
}

void ShopSkinPreview::OnEnable() {
  if (engine::SceneObject* root = root_.Get()) root->SetActive(true);
}

void ShopSkinPreview::OnDisable() {
  if (engine::SceneObject* root = root_.Get()) root->SetActive(false);
}

void ShopSkinPreview::OnDestroy() {
  if (engine::SceneObject* root = root_.Get()) GetRuntime().Destroy(*root);
}

void ShopSkinPreview::LateUpdate() {
  engine::RectTransform* area = window.Get();
  engine::Camera* camera = engine::Camera::Drawing(GetRuntime());
  if (!area || !camera) return;
  const engine::Vec2 screen = GetRuntime().GetService<engine::GuiSystem>().ScreenSize();
  if (screen.y <= 0.0f) return;
  const engine::GuiRect r = area->ScreenRect();
  const engine::Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  const engine::Ray ray =
      camera->ScreenPointToRay(centre, static_cast<int>(screen.x), static_cast<int>(screen.y));
  const engine::Transform& view = camera->GetTransform();
  const engine::Vec3 forward = view.Rotation() * engine::Vec3(0, 0, 1);
  // The ray leaves from the near plane; the stand is `distance` along the view from the camera.
  const float along = std::max(0.01f, glm::dot(ray.direction, forward));
  const engine::Vec3 at = view.Position() + ray.direction * (distance / along);
  // World height of the window at that distance.
  const float span = 2.0f * distance * std::tan(glm::radians(camera->FieldOfView()) * 0.5f);
  const float windowHeight = span * (r.height / screen.y);
  const float windowWidth = span * (r.width / screen.y);
  const float size = std::max(0.001f, windowHeight * fill / std::max(subjectHeight, 0.01f));

  engine::SceneObject* root = root_.Get();
  if (!root) return;
  engine::Transform& t = root->GetTransform();
  // Leaning toward the camera, and turned so that a pet shown facing away from its stand's front
  // looks at the viewer.
  const engine::Quat facing =
      view.Rotation() * engine::Math::AngleAxis(tilt, {1, 0, 0}) * engine::Math::AngleAxis(180.0f, {0, 1, 0});
  // The subject stands on the window's lower part, centred.
  t.SetPositionAndRotation(at - (view.Rotation() * engine::Vec3(0, 1, 0)) * (windowHeight * fill * 0.5f),
                           facing);
  t.SetLocalScale(engine::Vec3(size));

  if (engine::SceneObject* backdrop = stage.Get()) {
    // Behind the subject, filling the window, facing the camera (in the stand's own units).
    engine::Transform& s = backdrop->GetTransform();
    s.SetPosition(at + ray.direction * (kStageBehind / along));
    s.SetRotation(view.Rotation());
    // A little larger than the window, so that no edge of it shows.
    const float grow = 1.2f * (distance + kStageBehind) / distance;
    const engine::Vec3 world{windowWidth * grow, windowHeight * grow, 0.01f};
    s.SetLocalScale({world.x / size, world.y / size, world.z / size});
  }
}
