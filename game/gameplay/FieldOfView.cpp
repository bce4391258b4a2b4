// FieldOfView: the cone outline and mesh, and the sight search.
#include "game/gameplay/FieldOfView.h"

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

FieldOfView::EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                                            int iterations, float edgeDstThreshold, const ViewCaster& cast) {
  float minAngle = minViewCast.angle;
  float maxAngle = maxViewCast.angle;
  EdgeInfo edge;
  for (int i = 0; i < iterations; ++i) {
    const float angle = (minAngle + maxAngle) / 2.0f;
    const ViewCastInfo newViewCast = cast(angle);
    const bool edgeDstThresholdExceeded = std::abs(minViewCast.dst - newViewCast.dst) > edgeDstThreshold;
    if (newViewCast.hit == minViewCast.hit && !edgeDstThresholdExceeded) {
      minAngle = angle;
      edge.pointA = newViewCast.point;
    } else {
      maxAngle = angle;
      edge.pointB = newViewCast.point;
    }
  }
  return edge;
}

void FieldOfView::BuildOutline(const OutlineSettings& s, const ViewCaster& cast,
                               std::vector<engine::Vec3>& out) {
  out.clear();
  const int stepCount = engine::Math::RoundToInt(s.viewAngle * s.meshResolution);
  if (stepCount <= 0) return;
  const float stepAngleSize = s.viewAngle / static_cast<float>(stepCount);
  const engine::Vec3 zero(0.0f);
  ViewCastInfo oldViewCast;
  for (int i = 0; i <= stepCount; ++i) {
    const float angle = s.yaw - s.viewAngle / 2.0f + stepAngleSize * static_cast<float>(i);
    const ViewCastInfo newViewCast = cast(angle);
    if (i > 0) {
      const bool edgeDstThresholdExceeded = std::abs(oldViewCast.dst - newViewCast.dst) > s.edgeDstThreshold;
      if (oldViewCast.hit != newViewCast.hit ||
          (oldViewCast.hit && newViewCast.hit && edgeDstThresholdExceeded)) {
        const EdgeInfo edge =
            FindEdge(oldViewCast, newViewCast, s.edgeResolveIterations, s.edgeDstThreshold, cast);
        if (edge.pointA != zero) out.push_back(edge.pointA);
        if (edge.pointB != zero) out.push_back(edge.pointB);
      }
    }
    out.push_back(newViewCast.point);
    oldViewCast = newViewCast;
  }
}

void FieldOfView::LateUpdate() {
  // The mesh is only looked at when the frame is drawn: a run without a window builds none.
  const bool drawn = FrameIsDrawn();
  if (drawn) DrawFieldOfView();
  DressCone(drawn);
  // An alerted cone also pulses (1.5 times a second), so it reads without telling colours apart.
  if (alerted_ && lightMat) {
    const float pulse =
        0.75f + 0.25f * std::sin(static_cast<float>(GetRuntime().Time()) * 2.0f * engine::Math::kPi * 1.5f);
    engine::Color c = alertColor;
    c.a = alertColor.a * pulse;
    lightMat->SetColor(c);
  }
}

void FieldOfView::DrawFieldOfView() {
  const engine::Transform& self = GetTransform();
  OutlineSettings settings{self.EulerAngles().y, viewAngle, meshResolution, edgeResolveIterations,
                           edgeDstThreshold};
  if (engine::Math::RoundToInt(viewAngle * meshResolution) <= 0 && !warnedSteps_) {
    warnedSteps_ = true;
    engine::Log::Warning("FieldOfView '" + Name() + "': view angle " + engine::Math::FormatFloat(viewAngle) +
                         " at resolution " + engine::Math::FormatFloat(meshResolution) +
                         " gives no rays; the cone is drawn empty");
  }
  // Every ray starts at the cone and reaches as far: one batch finds the walls within reach once,
  // and each ray is tested against those alone.
  rays_.Begin(engine::PhysicsWorld::Of(GetRuntime()), self.Position(), viewRadius, obstacleMask);
  const engine::RayBatch& rays = rays_;
  BuildOutline(
      settings,
      [&rays](float angle) -> ViewCastInfo {
        const engine::Vec3 dir = DirFromGlobalAngle(angle);
        engine::RaycastHit hit;
        if (rays.Cast(dir, hit)) return {true, hit.point, hit.distance, angle};
        return {false, rays.Origin() + dir * rays.Reach(), rays.Reach(), angle};
      },
      outline_);

  const engine::Mat4 toLocal = self.WorldToLocal();
  const int vertexCount = static_cast<int>(outline_.size()) + 1;
  vertices_.assign(1, engine::Vec3(0.0f));
  for (const engine::Vec3& p : outline_) vertices_.push_back(engine::Vec3(toLocal * engine::Vec4(p, 1.0f)));
  triangles_.clear();
  for (int i = 0; i < vertexCount - 2; ++i) {
    triangles_.push_back(0);
    triangles_.push_back(i + 1);
    triangles_.push_back(i + 2);
  }
  viewMesh->Clear();
  viewMesh->SetVertices(vertices_);
  viewMesh->SetTriangles(triangles_);
  viewMesh->RecalculateNormals();
}

void FieldOfView::DressCone(bool outlineRebuilt) {
  if (alerted_ && !dressedAlert_) {
    dressedAlert_ = true;
    if (lightMat)
      lightMat->SetPattern(engine::SurfacePattern::Stripes, alertStripeColor, alertStripeSpacing, 0.45f);
    if (engine::LineRenderer* line = edgeLine.Get()) line->SetColor(alertEdgeColor);
  }
  engine::LineRenderer* line = edgeLine.Get();
  if (!line || !outlineRebuilt) return;
  // The rim: from the officer out along one side, round the clipped arc and back.
  edgePoints_.assign(1, GetTransform().Position());
  edgePoints_.insert(edgePoints_.end(), outline_.begin(), outline_.end());
  line->CopyPositions(edgePoints_);
}
