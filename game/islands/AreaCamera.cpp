// AreaCamera: the orbit step and the tutorial lock.
#include "game/islands/AreaCamera.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/ui/UiDelay.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

void AreaCamera::Awake() {
  EventDispatcher::Instance().RegisterListener<EventKey::TutArea>(this, &AreaCamera::TutArea);
  listening_ = true;
}

void AreaCamera::OnDestroy() {
  if (listening_) EventDispatcher::Instance().RemoveListener<EventKey::TutArea>(this, &AreaCamera::TutArea);
  listening_ = false;
}

void AreaCamera::TutArea() {
  lockRotate = true;
  UiDelay(*this, kTutLockSeconds, [this] { lockRotate = false; });
}

void AreaCamera::LateUpdate() {
  engine::Transform* player = PlayerTransform.Get();
  engine::Input* input = GetRuntime().FindService<engine::Input>();
  if (!player || !input) return;
  engine::Transform& self = GetTransform();

  // The offset is taken at each press, also while locked, so the first drag after the lock
  // starts from where the camera was at that press.
  if (input->GetPointerButtonDown(0)) _cameraOffset = self.Position() - player->Position();
  if (lockRotate) return;

  if (input->GetPointerButton(0)) {
    if (RotateAroundPlayer) {
      const engine::Quat upTurn =
          engine::Math::AngleAxis(input->GetAxis("Mouse X") * RotationsSpeed, engine::Math::kUp);
      const engine::Quat leftTurn =
          engine::Math::AngleAxis(input->GetAxis("Mouse Y") * RotationsSpeed, -engine::Math::kRight);
      _cameraOffset = upTurn * leftTurn * _cameraOffset;
    }
    const engine::Vec3 wanted = player->Position() + _cameraOffset;
    self.SetPosition(engine::Math::Slerp(self.Position(), wanted, SmoothFactor));
  }
  if (LookAtPlayer || RotateAroundPlayer) self.LookAt(player->Position());
}
