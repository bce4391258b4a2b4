// PushableBlock: contact with the cat and the clamp onto the rail.
#include "game/gameplay/PushableBlock.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/Rail.h"

namespace {
// A marker's x in the block's parent space: its local x when the two share a parent, as rails are
// built; otherwise its position seen from the block's parent, so a marker placed elsewhere still
// bounds the block where it stands.
float MarkerX(const engine::Transform& marker, const engine::Transform* blockParent) {
  if (marker.Parent() == blockParent) return marker.LocalPosition().x;
  return blockParent ? blockParent->InverseTransformPoint(marker.Position()).x : marker.Position().x;
}
}  // namespace

void PushableBlock::Start() {
  rail = GetComponentInParent<Rail>();
  if (!rail) engine::Log::Warning("PushableBlock '" + Name() + "' has no Rail above it; it slides freely");
}

void PushableBlock::OnCollisionEnter(engine::Collider& other) {
  if (GameplayQueries::BodyObject(other).CompareTag(GameplayTags::kPlayer)) activeMove = true;
}

void PushableBlock::OnCollisionExit(engine::Collider& other) {
  if (!GameplayQueries::BodyObject(other).CompareTag(GameplayTags::kPlayer)) return;
  activeMove = false;
  Clamp();
}

void PushableBlock::Update() {
  if (activeMove || check) Clamp();
}

void PushableBlock::Clamp() {
  const Rail* r = rail.Get();
  if (!r) return;
  const engine::Transform* start = r->StartTrans();
  const engine::Transform* end = r->EndTrans();
  if (!start || !end) {
    if (!warned_)
      engine::Log::Warning("PushableBlock '" + Name() + "': its rail lacks an end marker; it slides freely");
    warned_ = true;
    return;
  }
  engine::Transform& t = GetTransform();
  const float lo = MarkerX(*start, t.Parent()) + kMargin;
  const float hi = MarkerX(*end, t.Parent()) - kMargin;
  engine::Vec3 p = t.LocalPosition();
  // Low bound first, then high, so a rail shorter than its margins still gives a defined place
  // (std::clamp would be undefined there).
  if (p.x < lo)
    p.x = lo;
  else if (p.x > hi)
    p.x = hi;
  p.z = 0.0f;
  t.SetLocalPosition(p);
}
