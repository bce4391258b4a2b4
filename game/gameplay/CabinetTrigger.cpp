// CabinetTrigger: "isOpen" follows the cat and the pets coming and going.
#include "game/gameplay/CabinetTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/gameplay/GameplayTags.h"

namespace {
// Drives the animator's kIsOpen flag from trigger contacts. Enter and exit pass the same tag test,
// Opens, and finish in SetOpen, which writes the flag straight away and remembers nothing but
// whether it has warned.
bool Opens(const engine::Collider& other) {
  const engine::SceneObject& o = other.Owner();
  return o.CompareTag(GameplayTags::kPlayer) || o.CompareTag(GameplayTags::kPetRescue);
}
}  // namespace

// Replaces whatever layer the scene gave this object.
void CabinetTrigger::Start() { Owner().SetLayer(GameplayLayers::kDefault); }

void CabinetTrigger::OnTriggerEnter(engine::Collider& other) {
  if (Opens(other)) SetOpen(true);
}

void CabinetTrigger::OnTriggerExit(engine::Collider& other) {
  if (Opens(other)) SetOpen(false);
}

void CabinetTrigger::SetOpen(bool open) {
  if (engine::Animator* a = anim.Get()) {
    a->SetBool(AnimParams::kIsOpen, open);
  } else if (!warned_) {
    engine::Log::Warning("CabinetTrigger '" + Name() + "' has no animator; it cannot open");
    warned_ = true;
  }
}
