// Component: the shortcuts from a component to its object and the runtime.
#include "engine/core/Component.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

// This and the next four shortcuts use owner_ unchecked, so they need a component that is already
// attached to an object.
Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Runtime& Component::GetRuntime() const { return owner_->GetRuntime(); }
const std::string& Component::Name() const { return owner_->Name(); }
const std::string& Component::Tag() const { return owner_->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

const std::string& Component::TypeName() const {
  // Static, so the reference returned for a component without a type stays valid after the call.
  static const std::string kNone;
  return type_ ? type_->name : kNone;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the runtime is told, so whatever it calls in response already sees the new state
  // through IsActiveAndEnabled. Without an owner only the flag changes.
  enabled_ = enabled;
  if (owner_) owner_->GetRuntime().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) {
  // Passing the component along ties the routine to it, which lets StopAllRoutines end this
  // component's routines by owner rather than by id.
  return GetRuntime().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { GetRuntime().StopRoutine(id); }
void Component::StopAllRoutines() { GetRuntime().StopRoutines(*this); }

}  // namespace engine
