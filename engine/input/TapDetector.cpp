// TapDetector: picking through the main camera and delivering the tap.
#include "engine/input/TapDetector.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
constexpr int kIgnoreRaycastLayer = 2;
}

TapDetector::TapDetector(Runtime& runtime) : runtime_(runtime) {
  picker_ = [this](Vec2 screen) { return PickWithDrawingCamera(runtime_, screen); };
}

Collider* TapDetector::PickWithDrawingCamera(Runtime& runtime, Vec2 screen) {
  // The camera the player sees: another enabled camera (one kept for a mode that is off screen)
  // must not decide what a tap hits.
  Camera* camera = Camera::Drawing(runtime);
  if (!camera) return nullptr;
  // Pointer positions are in the screen the widgets use (the window, or the headless size).
  const Vec2 size = runtime.GetService<GuiSystem>().ScreenSize();
  const Ray ray = camera->ScreenPointToRay(screen, static_cast<int>(size.x), static_cast<int>(size.y));
  RaycastHit hit;
  const LayerMask mask = ~LayerMask::Layer(kIgnoreRaycastLayer);
  const float reach = camera->FarClipPlane() - camera->NearClipPlane();
  if (!PhysicsWorld::Of(runtime).Raycast(ray.origin, ray.direction, hit, reach, mask, QueryTriggers::Collide))
    return nullptr;
  return hit.collider;
}

void TapDetector::OnPress(Vec2 screen, bool overWidget) {
  pressed_.Reset(overWidget ? nullptr : picker_(screen));
}

void TapDetector::OnRelease(Vec2 screen, bool overWidget) {
  Collider* pressed = pressed_.Get();
  pressed_.Reset();
  if (!pressed || overWidget || picker_(screen) != pressed) return;
  // Taken first: a tap may add or destroy components.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : pressed->Owner().Components()) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    Component* c = r.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    runtime_.Guard(c, "OnTap", [c] { c->OnTap(); });
  }
}

}  // namespace engine
