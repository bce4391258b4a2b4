// BaseGrid: set-up from a level record, the solution orientations, the scramble and the tap turn.
#include "game/connect/BaseGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {
void Show(const engine::Ref<engine::SceneObject>& object) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(true);
}
}  // namespace

void BaseGrid::InitLevel(GridType gridType_, LineType lineType_, float angle_, engine::Vec2 pos_) {
  lineType = lineType_;
  gridType = gridType_;
  if (gridType == GridType::Target)
    Show(target);
  else if (gridType == GridType::Start)
    Show(start);
  const int visual = static_cast<int>(lineType) - 1;
  if (visual >= 0 && visual < static_cast<int>(lines.size()))
    Show(lines[static_cast<size_t>(visual)]);
  else
    engine::Log::Warning("BaseGrid '" + Name() + "': no visual for piece " +
                         std::to_string(static_cast<int>(lineType)));
  GetTransform().SetLocalPosition({pos_.x, 0.0f, pos_.y});
  isRotating = false;
  ValidateLevel(angle_);
  RandomAngle();
}

void BaseGrid::ValidateLevel(float angle) {
  correctRotation.clear();
  // The record counts its angles against the yaw's sense: a quarter one way is a quarter the other.
  float yaw = angle;
  if (angle == 270.0f)
    yaw = 90.0f;
  else if (angle == 90.0f)
    yaw = 270.0f;
  correctRotation.push_back(yaw);
  if (yaw == 0.0f) correctRotation.push_back(360.0f);
  if (lineType == LineType::Straigh) {
    if (yaw == 90.0f) correctRotation.push_back(270.0f);
    if (yaw == 270.0f) correctRotation.push_back(90.0f);
    if (yaw == 0.0f) correctRotation.push_back(180.0f);
    if (yaw == 180.0f) correctRotation.push_back(0.0f);
  }
  // A cross joins the line the same way in all four orientations: refusing three of them would
  // refuse a player whose line is visibly joined, so a cross counts as placed in every one.
  if (lineType == LineType::Cross && std::fmod(yaw, 90.0f) == 0.0f) {
    for (float y : {0.0f, 90.0f, 180.0f, 270.0f, 360.0f})
      if (std::find(correctRotation.begin(), correctRotation.end(), y) == correctRotation.end())
        correctRotation.push_back(y);
  }
}

int BaseGrid::Yaw() const {
  const float y = GetTransform().EulerAngles().y;
  const int quarters = static_cast<int>(std::lround(y / 90.0f));
  return ((quarters % 4) + 4) % 4 * 90;
}

void BaseGrid::SetYaw(int degrees) {
  GetTransform().SetRotation(engine::Math::Euler(0.0f, static_cast<float>(degrees), 0.0f));
}

void BaseGrid::RandomAngle() {
  engine::Random& rng = GetRuntime().Rng();
  int index = rng.Range(0, 4);
  if (Yaw() == rotations.at(static_cast<size_t>(index))) index = rng.Range(0, 4);
  SetYaw(rotations.at(static_cast<size_t>(index)));
  CheckGrid();
}

void BaseGrid::CheckGrid() {
  const float yaw = static_cast<float>(Yaw());
  isPlaced = std::find(correctRotation.begin(), correctRotation.end(), yaw) != correctRotation.end();
}

void BaseGrid::OnTap() {
  if (isFinish || isRotating) return;
  isRotating = true;
  // Lift, turn, drop: each step starts when the one before ends. A tile destroyed on the way (the
  // board cleared) takes its tweens with it, so no later step runs.
  engine::Tweens::MoveLocalY(GetTransform(), kLiftHeight, kLiftTime)
      .SetEase(engine::Ease::Flash)
      .OnComplete([self = engine::Ref<BaseGrid>(this)] {
        if (BaseGrid* tile = self.Get()) tile->TurnStep();
      });
}

void BaseGrid::TurnStep() {
  const int turned = (Yaw() + 90) % 360;
  engine::Tweens::Rotate(GetTransform(), {0.0f, 90.0f, 0.0f}, kTurnTime, engine::RotateMode::WorldAxisAdd)
      .SetEase(engine::Ease::InFlash)
      .OnComplete([self = engine::Ref<BaseGrid>(this), turned] {
        if (BaseGrid* tile = self.Get()) tile->DropStep(turned);
      });
}

void BaseGrid::DropStep(int turned) {
  // The turn ends exactly on the quarter, whatever rounding the tween left.
  SetYaw(turned);
  engine::Tweens::MoveLocalY(GetTransform(), 0.0f, kLiftTime)
      .SetEase(engine::Ease::Flash)
      .OnComplete([self = engine::Ref<BaseGrid>(this)] {
        BaseGrid* tile = self.Get();
        if (!tile) return;
        tile->CheckGrid();
        EventDispatcher::Instance().Dispatch(EventKey::CheckWinDC{});
        tile->isRotating = false;
      });
}

void BaseGrid::OnEnable() {
  if (listening_) return;
  EventDispatcher::Instance().RegisterListener<EventKey::WinDC>(this, &BaseGrid::OnWin);
  listening_ = true;
}

void BaseGrid::OnDestroy() {
  if (listening_) EventDispatcher::Instance().RemoveListener<EventKey::WinDC>(this, &BaseGrid::OnWin);
  listening_ = false;
}

void BaseGrid::OnWin() { isFinish = true; }
