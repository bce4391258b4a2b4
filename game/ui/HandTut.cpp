// HandTut: the endless bob.
#include "game/ui/HandTut.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"
#include "engine/tween/Tweens.h"

void HandTut::OnEnable() {
  if (started_) return;
  started_ = true;
  // A hand shown as its screen loads has not been laid out yet: its place is taken after layout.
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->Refresh();
  const engine::Vec3 p = GetTransform().LocalPosition();
  const engine::Vec3 to =
      flip ? engine::Vec3(p.x - kReach, p.y + kReach, 0.0f) : engine::Vec3(p.x + kReach, p.y - kReach, 0.0f);
  engine::Tweens::MoveLocal(GetTransform(), to, kHalfCycle)
      .SetEase(engine::Ease::Flash)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(true);
}
