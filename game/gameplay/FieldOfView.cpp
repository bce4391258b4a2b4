// FieldOfView: the cone outline and mesh, and the sight search.
#include "game/gameplay/FieldOfView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/Princes.h"

namespace {
constexpr float kSearchInterval = 0.2f;

engine::Vec3 DirFromGlobalAngle(float degrees) {
  const float r = degrees * engine::Math::kDeg2Rad;
  return {std::sin(r), 0.0f, std::cos(r)};
}
}  // namespace

// --- Creation ---

void FieldOfView::Awake() {
  if (engine::SceneObject* parent = Owner().Parent()) enemyScript = parent->GetComponent<EnemyBase>();
  viewMeshFilter = GetComponent<engine::MeshRenderer>();
  if (engine::MeshRenderer* renderer = viewMeshFilter.Get()) {
    renderer->GetMaterial();  // the cone's own copy, so alerting one cone recolours no other
    lightMat = renderer->SharedMaterial();
    fillColor_ = lightMat->GetColor();
  } else {
    engine::Log::Warning("FieldOfView '" + Name() + "': no renderer; the cone is not shown");
  }
  edgeLine = GetComponent<engine::LineRenderer>();
  if (engine::LineRenderer* line = edgeLine.Get()) {
    line->SetUseWorldSpace(true);
    line->SetLoop(true);
    line->SetColor(edgeColor);
  }
  viewMesh = std::make_shared<engine::Mesh>("View Mesh");
  if (engine::MeshRenderer* renderer = viewMeshFilter.Get()) renderer->SetMesh(viewMesh);
  StartRoutine(FindTargetsWithDelay(kSearchInterval));
}

engine::Routine FieldOfView::FindTargetsWithDelay(float delay) {
  while (true) {
    co_await engine::WaitForSeconds(delay);
    FindVisibleTargets();
  }
}

// --- Sight ---

void FieldOfView::FindVisibleTargets() {
  visibleTargets.clear();
  auto& physics = engine::PhysicsWorld::Of(GetRuntime());
  const engine::Transform& self = GetTransform();
  const engine::Vec3 origin = self.Position();
  const engine::Vec3 forward = self.Forward();
  for (engine::Collider* candidate : physics.OverlapSphere(origin, viewRadius, targetMask)) {
    engine::Transform& target = candidate->GetTransform();
    const engine::Vec3 offset = target.Position() - origin;
    const float dstToTarget = glm::length(offset);
    // A target on the cone's own origin is as seen as one can be; no direction to test.
    const engine::Vec3 dirToTarget = dstToTarget > 0.0f ? offset / dstToTarget : forward;
    if (!(engine::Math::Angle(forward, dirToTarget) < viewAngle / 2.0f)) continue;
    if (candidate->Owner().CompareTag(GameplayTags::kPetRescue)) {
      const Princes* pet = candidate->Owner().GetComponentInParent<Princes>();
      if (!pet) {
        engine::Log::Warning("FieldOfView '" + Name() + "': '" + candidate->Owner().Name() +
                             "' is tagged as a pet but carries no Princes; ignored");
        continue;
      }
      if (!pet->isFollow) continue;
    }
    if (dstToTarget > 0.0f && physics.Raycast(origin, dirToTarget, dstToTarget, obstacleMask)) continue;
    if (lightMat) lightMat->SetColor(alertColor);
    alerted_ = true;
    visibleTargets.emplace_back(&target);
  }
  if (visibleTargets.empty()) return;
  if (EnemyBase* enemy = enemyScript.Get())
    enemy->AttackPlayer();
  else
    engine::Log::Warning("FieldOfView '" + Name() + "': sees a target but belongs to no officer");
}

// --- The cone mesh ---

bool FieldOfView::FrameIsDrawn() {
  const engine::Renderer* renderer = GetRuntime().FindService<engine::Renderer>();
  return renderer && renderer->HasWindow();
}

engine::Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += GetTransform().EulerAngles().y;
  return DirFromGlobalAngle(angleInDegrees);
}

template <class Rays>
FieldOfView::EdgeInfo FieldOfView::TraceEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                                             int iterations, float edgeDstThreshold, Rays& rays) {
  ViewCastInfo minRay = minViewCast;
  ViewCastInfo maxRay = maxViewCast;
  EdgeInfo edge;
  for (int i = 0; i < iterations; ++i) {
    const ViewCastInfo newViewCast = rays.Between(minRay, maxRay);
    const bool edgeDstThresholdExceeded = std::abs(minViewCast.dst - newViewCast.dst) > edgeDstThreshold;
    if (newViewCast.hit == minViewCast.hit && !edgeDstThresholdExceeded) {
      minRay = newViewCast;
      edge.pointA = newViewCast.point;
    } else {
      maxRay = newViewCast;
      edge.pointB = newViewCast.point;
    }
  }
  return edge;
}

template <class Rays>
void FieldOfView::TraceOutline(const OutlineSettings& s, Rays& rays, std::vector<engine::Vec3>& out) {
  out.clear();
  const int stepCount = engine::Math::RoundToInt(s.viewAngle * s.meshResolution);
  if (stepCount <= 0) return;
  const float stepAngleSize = s.viewAngle / static_cast<float>(stepCount);
  const engine::Vec3 zero(0.0f);
  ViewCastInfo oldViewCast;
  for (int i = 0; i <= stepCount; ++i) {
    const float angle = s.yaw - s.viewAngle / 2.0f + stepAngleSize * static_cast<float>(i);
    const ViewCastInfo newViewCast = rays.Step(i, angle);
    if (i > 0) {
      const bool edgeDstThresholdExceeded = std::abs(oldViewCast.dst - newViewCast.dst) > s.edgeDstThreshold;
      if (oldViewCast.hit != newViewCast.hit ||
          (oldViewCast.hit && newViewCast.hit && edgeDstThresholdExceeded)) {
        const EdgeInfo edge =
            TraceEdge(oldViewCast, newViewCast, s.edgeResolveIterations, s.edgeDstThreshold, rays);
        if (edge.pointA != zero) out.push_back(edge.pointA);
        if (edge.pointB != zero) out.push_back(edge.pointB);
      }
    }
    out.push_back(newViewCast.point);
    oldViewCast = newViewCast;
  }
}

namespace {

// Rays by angle alone: a refinement casts at the mean of its two angles.
struct AngleRays {
  const FieldOfView::ViewCaster& cast;
  FieldOfView::ViewCastInfo Step(int, float angle) { return cast(angle); }
  FieldOfView::ViewCastInfo Between(const FieldOfView::ViewCastInfo& a, const FieldOfView::ViewCastInfo& b) {
    return cast((a.angle + b.angle) / 2.0f);
  }
};

}  // namespace

FieldOfView::EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                                            int iterations, float edgeDstThreshold, const ViewCaster& cast) {
  AngleRays rays{cast};
  return TraceEdge(minViewCast, maxViewCast, iterations, edgeDstThreshold, rays);
}

void FieldOfView::BuildOutline(const OutlineSettings& s, const ViewCaster& cast,
                               std::vector<engine::Vec3>& out) {
  AngleRays rays{cast};
  TraceOutline(s, rays, out);
}

void FieldOfView::LateUpdate() {
  if (held_) return;  // a kept outline is shown
  // The mesh is only looked at when the frame is drawn: a run without a window builds none.
  const bool drawn = FrameIsDrawn();
  if (drawn) DrawFieldOfView();
  DressCone(drawn, highContrast_);
  // An alerted cone also pulses (1.5 times a second), so it reads without telling colours apart.
  if (alerted_ && lightMat) {
    const float pulse =
        0.75f + 0.25f * std::sin(static_cast<float>(GetRuntime().Time()) * 2.0f * engine::Math::kPi * 1.5f);
    engine::Color c = alertColor;
    c.a = alertColor.a * pulse;
    lightMat->SetColor(c);
  }
}

namespace {

// The drawn cone's rays, each cast through one batch that found the walls within reach: the fan's
// steps from a table turned by the cone's yaw, and a refinement's ray at the mean of its two
// angles. The refinement keeps its own sine and cosine: it homes in on a wall's corner, where a
// direction a few ten-millionths of a radian off can fall on the other side, and its points must
// stay where the single rays put them.
struct FanRays {
  const engine::RayBatch& batch;
  const std::vector<engine::Vec2>& steps;
  float sinYaw, cosYaw;

  FieldOfView::ViewCastInfo Cast(const engine::Vec3& dir, float angle) const {
    engine::RaycastHit hit;
    if (batch.Cast(dir, hit)) return {true, hit.point, hit.distance, angle};
    return {false, batch.Origin() + dir * batch.Reach(), batch.Reach(), angle};
  }
  // sin(yaw + a) and cos(yaw + a) from the step's own sine and cosine.
  static engine::Vec3 Turned(engine::Vec2 local, float sinYaw, float cosYaw) {
    return {local.x * cosYaw + local.y * sinYaw, 0.0f, local.y * cosYaw - local.x * sinYaw};
  }
  FieldOfView::ViewCastInfo Step(int i, float angle) const {
    return Cast(Turned(steps[static_cast<size_t>(i)], sinYaw, cosYaw), angle);
  }
  FieldOfView::ViewCastInfo Between(const FieldOfView::ViewCastInfo& a,
                                    const FieldOfView::ViewCastInfo& b) const {
    const float angle = (a.angle + b.angle) / 2.0f;
    return Cast(DirFromGlobalAngle(angle), angle);
  }
};

}  // namespace

void FieldOfView::DrawFieldOfView() {
  const engine::Transform& self = GetTransform();
  const float yaw = self.EulerAngles().y;
  const OutlineSettings settings{yaw, viewAngle, meshResolution, edgeResolveIterations, edgeDstThreshold};
  const int stepCount = engine::Math::RoundToInt(viewAngle * meshResolution);
  if (stepCount <= 0 && !warnedSteps_) {
    warnedSteps_ = true;
    engine::Log::Warning("FieldOfView '" + Name() + "': view angle " + engine::Math::FormatFloat(viewAngle) +
                         " at resolution " + engine::Math::FormatFloat(meshResolution) +
                         " gives no rays; the cone is drawn empty");
  }
  if (stepCount > 0 && (stepDirs_.size() != static_cast<size_t>(stepCount) + 1 ||
                        stepDirsAngle_ != viewAngle || stepDirsResolution_ != meshResolution)) {
    stepDirs_.resize(static_cast<size_t>(stepCount) + 1);
    const float stepAngleSize = viewAngle / static_cast<float>(stepCount);
    for (int i = 0; i <= stepCount; ++i) {
      const double a = (-viewAngle / 2.0f + stepAngleSize * static_cast<float>(i)) * engine::Math::kDeg2Rad;
      stepDirs_[static_cast<size_t>(i)] = engine::Vec2(std::sin(a), std::cos(a));
    }
    stepDirsAngle_ = viewAngle;
    stepDirsResolution_ = meshResolution;
  }
  // Every ray starts at the cone and reaches as far: one batch finds the walls within reach once,
  // and each ray is tested against those alone.
  // A cone narrower than half a turn gathers only the walls its fan can meet.
  const engine::Vec3 origin = self.Position();
  const float yawRad = yaw * engine::Math::kDeg2Rad;
  FanRays rays{rays_, stepDirs_, std::sin(yawRad), std::cos(yawRad)};
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetRuntime());
  if (stepCount > 0 && viewAngle < 180.0f)
    rays_.BeginFan(physics, origin, viewRadius, obstacleMask,
                   FanRays::Turned(stepDirs_.front(), rays.sinYaw, rays.cosYaw),
                   FanRays::Turned(stepDirs_.back(), rays.sinYaw, rays.cosYaw));
  else
    rays_.Begin(physics, origin, viewRadius, obstacleMask);
  TraceOutline(settings, rays, outline_);
  BuildConeMesh();
}

void FieldOfView::BuildConeMesh() {
  const engine::Transform& self = GetTransform();
  const engine::Vec3 origin = self.Position();
  // The fan in the cone's own space: the origin, then the outline. Its triangles for n vertices are
  // the first n - 2 of any longer fan's, so the list only grows.
  const glm::mat3 toLocal(self.WorldToLocal());
  const size_t vertexCount = outline_.size() + 1;
  vertices_.resize(vertexCount);
  vertices_[0] = engine::Vec3(0.0f);
  engine::Vec3 area(0.0f);
  for (size_t i = 0; i < outline_.size(); ++i) {
    vertices_[i + 1] = toLocal * (outline_[i] - origin);
    if (i > 0) area += glm::cross(vertices_[i], vertices_[i + 1]);
  }
  const size_t triangleCount = vertexCount >= 2 ? vertexCount - 2 : 0;
  for (size_t i = triangles_.size() / 3; i < triangleCount; ++i)
    triangles_.insert(triangles_.end(), {0, static_cast<int>(i) + 1, static_cast<int>(i) + 2});
  triangles_.resize(triangleCount * 3);
  // A flat fan has one normal: the direction of its summed area (up for a level cone).
  const float length = glm::length(area);
  normals_.assign(vertexCount, length > 1e-12f ? area / length : engine::Math::kUp);
  viewMesh->Assign(vertices_, normals_, triangles_);
}

void FieldOfView::ApplyLook(bool alerted, bool strong) {
  // High contrast (a setting) and a strong cone (the catch replay's) both draw a heavier edge and
  // opaque stripes.
  const bool heavy = highContrast_ || strong;
  if (lightMat) {
    engine::Color fill = alerted ? alertColor : fillColor_;
    if (strong) fill.a = std::min(1.0f, fill.a * 1.6f + 0.15f);
    lightMat->SetColor(fill);
    engine::Color stripes = alerted ? alertStripeColor : edgeColor;
    if (heavy) stripes.a = 1.0f;
    if (alerted)
      lightMat->SetPattern(engine::SurfacePattern::Stripes, stripes, alertStripeSpacing,
                           heavy ? 0.6f : 0.45f);
    else if (highContrast_)
      lightMat->SetPattern(engine::SurfacePattern::Stripes, stripes, alertStripeSpacing, 0.35f);
    else
      lightMat->ClearPattern();
  }
  if (engine::LineRenderer* line = edgeLine.Get()) {
    line->SetColor(alerted ? alertEdgeColor : edgeColor);
    if (edgeWidth_ < 0.0f) edgeWidth_ = line->StartWidth();
    line->SetWidth(heavy ? edgeWidth_ * kContrastEdgeScale : edgeWidth_);
  }
}

void FieldOfView::ShowOutline(const std::vector<engine::Vec3>& worldOutline, bool alerted, bool strong) {
  held_ = true;
  outline_.assign(worldOutline.begin(), worldOutline.end());
  if (!outline_.empty()) BuildConeMesh();
  ApplyLook(alerted, strong);
  if (engine::LineRenderer* line = edgeLine.Get(); line && !outline_.empty()) {
    edgePoints_.assign(1, GetTransform().Position());
    edgePoints_.insert(edgePoints_.end(), outline_.begin(), outline_.end());
    line->CopyPositions(edgePoints_);
  }
}

void FieldOfView::ReleaseOutline() {
  if (!held_) return;
  held_ = false;
  ApplyLook(alerted_, false);
  dressedAlert_ = alerted_;
  dressedContrast_ = highContrast_;
}

void FieldOfView::DressCone(bool outlineRebuilt, bool highContrast) {
  engine::LineRenderer* line = edgeLine.Get();
  if ((alerted_ && !dressedAlert_) || highContrast != dressedContrast_) {
    dressedAlert_ = alerted_;
    dressedContrast_ = highContrast;
    ApplyLook(alerted_, false);
  }
  if (!line || !outlineRebuilt) return;
  // The rim: from the officer out along one side, round the clipped arc and back.
  edgePoints_.assign(1, GetTransform().Position());
  edgePoints_.insert(edgePoints_.end(), outline_.begin(), outline_.end());
  line->CopyPositions(edgePoints_);
}
