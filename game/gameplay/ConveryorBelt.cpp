// ConveryorBelt: what the belt takes, the push and the scrolling surface.
#include "game/gameplay/ConveryorBelt.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"

// Keeps a list of the bodies on the belt and pushes them every physics step. Awake works out the
// push axis while the box is off. Enter and exit both turn a collider into its body through
// Accepted, so an entry adds one list item and a matching exit takes one away. FixedUpdate scrolls
// the texture, drops dead entries and then pushes the rest.
engine::Vec3 ConveryorBelt::Axis(DirectionBelt d) {
  switch (d) {
    case DirectionBelt::Up:
      return {0, 0, 1};
    case DirectionBelt::Down:
      return {0, 0, -1};
    case DirectionBelt::Left:
      return {-1, 0, 0};
    case DirectionBelt::Right:
      return {1, 0, 0};
  }
  // Reached only by a value outside the four directions, which then acts as Up.
  return {0, 0, 1};
}

void ConveryorBelt::Awake() {
  targets.clear();
  box = GetComponent<engine::BoxCollider>();
  if (engine::BoxCollider* b = box.Get())
    b->SetEnabled(false);
  else
    engine::Log::Warning("ConveryorBelt '" + Name() + "' has no box collider; it carries nothing");
  if (engine::MeshRenderer* r = render.Get()) {
    // Tiling follows the belt's length: a local z scale of 4 repeats the texture four times, so
    // its pattern is not stretched.
    r->GetMaterial().SetMainTextureScale({1.0f, GetTransform().LocalScale().z});
  } else {
    engine::Log::Warning("ConveryorBelt '" + Name() + "' has no renderer; its surface does not move");
  }
  // Read once here; changing `direction` later does not turn the push.
  vectorDir = Axis(direction);
  // Switched back on, it reports whatever already stands on it at the next step.
  if (engine::BoxCollider* b = box.Get()) b->SetEnabled(true);
}

// Entry passes log as true and exit as false, so a cat or pet without a body is reported on
// arrival and not again on leaving.
engine::Rigidbody* ConveryorBelt::Accepted(engine::Collider& other, bool log) const {
  const engine::SceneObject& o = other.Owner();
  if (o.CompareTag(GameplayTags::kPlayer) && o.Layer() == GameplayLayers::kCat) {
    Player* cat = o.GetComponentInParent<Player>();
    if (!cat || !cat->rb) {
      if (log)
        engine::Log::Warning("ConveryorBelt '" + Name() + "': '" + o.Name() + "' has no Player with a body");
      return nullptr;
    }
    return cat->rb.Get();
  }
  if (o.CompareTag(GameplayTags::kPolice)) return other.AttachedRigidbody();
  if (o.CompareTag(GameplayTags::kPetRescue) && o.Layer() == GameplayLayers::kDefault) {
    if (log) engine::Log::Info("va cham");
    Princes* pet = o.GetComponentInParent<Princes>();
    engine::Rigidbody* body = pet ? pet->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body && log)
      engine::Log::Warning("ConveryorBelt '" + Name() + "': pet '" + o.Name() +
                           "' has no Princes with a body");
    return body;
  }
  return nullptr;
}

void ConveryorBelt::OnTriggerEnter(engine::Collider& other) {
  engine::Log::Info("other " + other.Owner().Name());
  // Duplicates are kept on purpose of the count: two accepted colliders of one body make two items
  // and a push of 6 per step.
  if (engine::Rigidbody* body = Accepted(other, true)) targets.emplace_back(body);
}

void ConveryorBelt::OnTriggerExit(engine::Collider& other) {
  engine::Rigidbody* body = Accepted(other, false);
  if (!body) return;
  auto it = std::find(targets.begin(), targets.end(), engine::Ref<engine::Rigidbody>(body));
  // Removes a single item, so when one of two colliders leaves, the body is still pushed at 3.
  if (it != targets.end()) targets.erase(it);
}

void ConveryorBelt::FixedUpdate() {
  if (engine::MeshRenderer* r = render.Get()) {
    engine::Material& m = r->GetMaterial();
    engine::Vec2 offset = m.MainTextureOffset();
    // Scaled by the step's time: a step of 0.02 seconds moves the offset by 0.024.
    offset.y -= kScrollPerSecond * GetRuntime().DeltaTime();
    m.SetMainTextureOffset(offset);
  }
  // Bodies destroyed on the belt report no exit.
  targets.erase(std::remove_if(targets.begin(), targets.end(), [](const auto& b) { return !b; }),
                targets.end());
  for (const auto& body : targets) body->AddVelocityChange(vectorDir * kPush);
}
