// Teleport: the pad's dressing at level start and the jump.
#include "game/gameplay/Teleport.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/AnimationEventTriggerFeedbacksPlayer.h"
#include "game/gameplay/AutoScrollMaterial.h"
#include "game/gameplay/GameplayTags.h"

namespace {
// The child at `index`, or nullptr with a warning naming the pad.
engine::Transform* Child(engine::Transform& parent, int index, const engine::Component& pad,
                         const char* what) {
  // Only the upper bound is tested, so the index must not be negative. With a single child, index
  // 1 is refused because 1 < 1 fails.
  if (index < parent.ChildCount()) return &parent.GetChild(index);
  engine::Log::Warning("Teleport '" + pad.Name() + "': '" + parent.Owner().Name() + "' has no child " +
                       std::to_string(index) + " (" + what + ")");
  return nullptr;
}

// Works on child 0 of the root. The pad serves only to name the warnings, also while its exit is
// being dressed.
void Dress(engine::Transform& root, int ringIndex, const engine::Component& pad) {
  engine::Transform* model = Child(root, 0, pad, "the model");
  if (!model) return;
  if (engine::Transform* ring = Child(*model, ringIndex, pad, "the ring"))
    ring->Owner().AddComponent<AutoScrollMaterial>();
  // A missing ring does not stop this step. The check avoids a second receiver when two pads share
  // an exit or are each other's exit, since both then dress the same model.
  if (!model->Owner().GetComponent<AnimationEventTriggerFeedbacksPlayer>())
    model->Owner().AddComponent<AnimationEventTriggerFeedbacksPlayer>();
}
}  // namespace

void Teleport::Start() {
  Dress(GetTransform(), 1, *this);
  if (engine::SceneObject* exit = TeleportExit.Get())
    Dress(exit->GetTransform(), 0, *this);
  else
    engine::Log::Warning("Teleport '" + Name() + "' has no TeleportExit; it sends the cat nowhere");
  // Remembers the warning just given, so the first touch does not repeat it; an exit that is lost
  // later still gets one warning.
  warnedExit_ = !TeleportExit;
}

void Teleport::OnTriggerEnter(engine::Collider& other) {
  if (!other.Owner().CompareTag(GameplayTags::kPlayer)) return;
  engine::SceneObject* exit = TeleportExit.Get();
  if (!exit) {
    if (!warnedExit_)
      engine::Log::Warning("Teleport '" + Name() + "' has no TeleportExit; it sends the cat nowhere");
    warnedExit_ = true;
    return;
  }
  SoundManager::Instance()->PlayTeleport();
  // The pad moves nothing itself: listeners get a reference to the exit's transform and do the
  // move.
  Vantrel::EventDispatcher::Instance().Dispatch(
      Vantrel::EventKey::Teleport(engine::Ref<engine::Transform>(&exit->GetTransform())));
  if (engine::Animator* a = exit->GetComponentInChildren<engine::Animator>())
    a->SetTrigger(AnimParams::kOpen);
}
