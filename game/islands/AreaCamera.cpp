// AreaCamera: the orbit step and the tutorial lock.
#include "game/islands/AreaCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/ui/UiDelay.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Turns pointer drags into an orbit around PlayerTransform. A press stores the camera's offset
// from that point; while the button is held, LateUpdate turns the offset, bounds its pitch through
// ClampPitch and eases the camera toward it. The TutArea event sets lockRotate, which stops both
// the orbit and the look-at until a delay clears it.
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

engine::Vec3 AreaCamera::ClampPitch(engine::Vec3 offset, engine::Vec3 previous) {
  const float length = glm::length(offset);
  // Too short to have a usable direction, so there is no pitch to bound.
  if (length < 1e-6f) return offset;
  engine::Vec2 flat(offset.x, offset.z);
  if (glm::length(flat) < 1e-4f * length) flat = engine::Vec2(previous.x, previous.z);
  if (glm::length(flat) < 1e-6f) flat = engine::Vec2(0.0f, -1.0f);
  // Pitch is the angle above the horizontal plane: offset (0, 10, -1) gives about 84.3 degrees and
  // is cut to 80. Its length of 10.05 stays, so the result is about (0, 9.90, -1.75).
  const float pitch = glm::degrees(std::atan2(offset.y, glm::length(engine::Vec2(offset.x, offset.z))));
  const float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
  if (clamped == pitch) return offset;
  const float rad = glm::radians(clamped);
  const engine::Vec2 dir = glm::normalize(flat) * (std::cos(rad) * length);
  return {dir.x, std::sin(rad) * length, dir.y};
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
      // The product applies leftTurn first, about the fixed right axis and not the camera's own,
      // then upTurn about the vertical.
      const engine::Quat upTurn =
          engine::Math::AngleAxis(input->GetAxis("Mouse X") * RotationsSpeed, engine::Math::kUp);
      const engine::Quat leftTurn =
          engine::Math::AngleAxis(input->GetAxis("Mouse Y") * RotationsSpeed, -engine::Math::kRight);
      _cameraOffset = ClampPitch(upTurn * leftTurn * _cameraOffset, _cameraOffset);
    }
    const engine::Vec3 wanted = player->Position() + _cameraOffset;
    // Each frame covers only the SmoothFactor share of the way, and only while the button is held;
    // on release the camera stays where it has got to.
    self.SetPosition(engine::Math::Slerp(self.Position(), wanted, SmoothFactor));
  }
  if (LookAtPlayer || RotateAroundPlayer) self.LookAt(player->Position());
}
