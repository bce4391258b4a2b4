// HandTut: the endless bob.
#include "game/ui/widgets/HandTut.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameSettings.h"

void HandTut::StandStill() {
  if (!started_) return;
  started_ = false;
  engine::Tweens::Kill(GetTransform());
  if (auto* rect = hasRect_ ? GetComponent<engine::RectTransform>() : nullptr)
    rect->SetAnchoredPosition(fromAnchored_);
  else
    GetTransform().SetLocalPosition(fromLocal_);
}

void HandTut::OnEnable() { ApplyMotion(); }

void HandTut::OnDisable() { bob_.Pause(); }

void HandTut::ApplyMotion() {
  if (GameSettings::ReducedMotion()) {
    StandStill();
    return;
  }
  if (started_) {
    bob_.Play();
    return;
  }
  started_ = true;
  const engine::Vec2 reach = flip ? engine::Vec2(-kReach, kReach) : engine::Vec2(kReach, -kReach);
  auto* rect = GetComponent<engine::RectTransform>();
  hasRect_ = rect != nullptr;
  if (!rect) {
    const engine::Vec3 p = GetTransform().LocalPosition();
    fromLocal_ = p;
    bob_ = engine::Tweens::MoveLocal(GetTransform(), p + engine::Vec3(reach, 0.0f), kHalfCycle)
               .SetEase(engine::Ease::Flash)
               .SetLoops(-1, engine::LoopType::Yoyo)
               .SetUpdate(true);
    return;
  }
  // A hand shown as its screen loads has not been laid out yet: its place is taken after layout.
  // The bob moves the anchored position, not the local one, so when the window changes size the
  // hand keeps pointing at the same widget rather than at the place it once had on screen.
  rect->Refresh();
  const engine::Vec2 from = rect->AnchoredPosition();
  fromAnchored_ = from;
  engine::Ref<engine::RectTransform> r(rect);
  bob_ = engine::Tweens::To([r] { return r ? r->AnchoredPosition() : engine::Vec2(0.0f); },
                            [r](engine::Vec2 v) {
                              if (r) r->SetAnchoredPosition(v);
                            },
                            from + reach, kHalfCycle)
             .SetTarget(GetTransform())
             .SetEase(engine::Ease::Flash)
             .SetLoops(-1, engine::LoopType::Yoyo)
             .SetUpdate(true);
}
