// NavMeshAgent: finding the mesh, planning on a Detour corridor, and the speed-and-corner steering.
//
// Sections: setup · commands · settings · navigation update.
#include "engine/nav/NavMeshAgent.h"

#include <recastnavigation/DetourPathCorridor.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInternal.h"
#include "engine/nav/NavMeshService.h"

namespace engine {

using nav_detail::IsFinite;
using nav_detail::Ptr;
using nav_detail::ToVec3;

namespace {
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = kMaxPathPolys + 2;
// Farther than this from where the agent last put its object, the object was moved by someone else.
constexpr float kMovedTolerance = 1e-4f;
// Corners closer than this are passed; Detour's corridor prunes corners at the same distance.
constexpr float kArrived = 1e-4f;

std::string Describe(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}
}  // namespace

// The agent's hold on a mesh: which mesh, its place in it and its path corridor.
struct NavMeshAgent::Nav {
  std::shared_ptr<const NavMesh> mesh;
  uint64_t meshVersion = 0;      // the service's version when the mesh was last checked
  uint64_t searchedVersion = 0;  // the version of a search that found no mesh
  Vec3 searchedAt{0.0f};
  Vec3 written{0.0f};  // the position the agent last gave its object
  dtPathCorridor corridor;
  std::array<float, kMaxCorners * 3> cornerVerts{};
  std::array<unsigned char, kMaxCorners> cornerFlags{};
  std::array<dtPolyRef, kMaxCorners> cornerPolys{};
  std::array<dtPolyRef, kMaxPathPolys> path{};

  Nav() { corridor.init(kMaxPathPolys); }
  NavMesh::Impl& Mesh() const { return mesh->Internal(); }
  Vec3 Pos() const { return ToVec3(corridor.getPos()); }
};

// ---------------------------------------------------------------- setup

NavMeshAgent::NavMeshAgent() : nav_(std::make_unique<Nav>()) {}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::Awake() { GetRuntime().GetService<NavMeshService>().AddAgent(*this); }

void NavMeshAgent::OnDestroy() {
  if (auto* service = GetRuntime().FindService<NavMeshService>()) service->RemoveAgent(*this);
}

bool NavMeshAgent::IsOnNavMesh() const { return nav_->mesh != nullptr; }

Vec3 NavMeshAgent::SteeringTarget() const {
  if (!corners_.empty()) return corners_.front();
  return nav_->mesh ? nav_->Pos() : GetTransform().Position();
}

void NavMeshAgent::WarnOffMesh() {
  if (warnedOffMesh_) return;
  warnedOffMesh_ = true;
  Log::Warning("[NavMeshAgent] '" + Name() + "' is not on a navigation mesh; it stays where it is");
}

bool NavMeshAgent::EnsureOnMesh() {
  NavMeshService& service = GetRuntime().GetService<NavMeshService>();
  service.BuildPending();
  Nav& nav = *nav_;
  const Vec3 position = GetTransform().Position();
  if (nav.mesh && nav.meshVersion != service.Version()) {
    nav.meshVersion = service.Version();
    if (!service.HasMesh(nav.mesh.get())) nav.mesh.reset();
  }
  if (nav.mesh) {
    // Moved by someone else (a teleport, a push): take up the new place, or lose the mesh.
    if (glm::distance(position, nav.written) > kMovedTolerance || !IsFinite(position)) {
      Vec3 nearest;
      if (dtPolyRef ref = nav.Mesh().FindNearest(position, NavMesh::kSnapExtents, &nearest)) {
        cornersFresh_ = false;
        nav.corridor.reset(ref, Ptr(nearest));
        nav.written = nearest;
        GetTransform().SetPosition(nearest);
        if (hasPath_) pathPending_ = true;
      } else {
        nav.mesh.reset();
      }
    }
    if (nav.mesh) return true;
  }
  // Look for a mesh only when the meshes or the agent's place changed since the last search.
  if (nav.searchedVersion == service.Version() && nav.searchedAt == position) return false;
  nav.searchedVersion = service.Version();
  nav.searchedAt = position;
  std::shared_ptr<const NavMesh> mesh = service.MeshNear(position, NavMesh::kSnapExtents);
  if (!mesh) {
    WarnOffMesh();
    return false;
  }
  Vec3 nearest;
  const dtPolyRef ref = mesh->Internal().FindNearest(position, NavMesh::kSnapExtents, &nearest);
  nav.mesh = std::move(mesh);
  nav.meshVersion = service.Version();
  cornersFresh_ = false;
  nav.corridor.reset(ref, Ptr(nearest));
  nav.written = nearest;
  GetTransform().SetPosition(nearest);
  warnedOffMesh_ = false;
  // A path planned on a mesh that has gone is planned again on this one.
  if (hasPath_) pathPending_ = true;
  return true;
}

// ---------------------------------------------------------------- commands

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!IsFinite(target)) {
    Log::Warning("[NavMeshAgent] '" + Name() + "': destination " + Describe(target) + " is not a position");
    return false;
  }
  if (!EnsureOnMesh()) return false;
  const std::optional<Vec3> snapped = nav_->mesh->NearestPoint(target);
  if (!snapped) {
    Log::Warning("[NavMeshAgent] '" + Name() + "': destination " + Describe(target) +
                 " is not near the navigation mesh");
    return false;
  }
  destination_ = *snapped;
  pathPending_ = true;
  return true;
}

bool NavMeshAgent::Warp(const Vec3& position) {
  NavMeshService& service = GetRuntime().GetService<NavMeshService>();
  service.BuildPending();
  std::shared_ptr<const NavMesh> mesh =
      IsFinite(position) ? service.MeshNear(position, NavMesh::kSnapExtents) : nullptr;
  if (!mesh) {
    Log::Warning("[NavMeshAgent] '" + Name() + "': cannot warp to " + Describe(position) +
                 ", no navigation mesh is near it");
    return false;
  }
  Vec3 nearest;
  const dtPolyRef ref = mesh->Internal().FindNearest(position, NavMesh::kSnapExtents, &nearest);
  Nav& nav = *nav_;
  nav.mesh = std::move(mesh);
  nav.meshVersion = service.Version();
  cornersFresh_ = false;
  nav.corridor.reset(ref, Ptr(nearest));
  nav.written = nearest;
  GetTransform().SetPosition(nearest);
  warnedOffMesh_ = false;
  ClearPath();
  return true;
}

void NavMeshAgent::ResetPath() { ClearPath(); }

void NavMeshAgent::ClearPath() {
  pathPending_ = false;
  hasPath_ = false;
  pathPartial_ = false;
  remainingDistance_ = 0.0f;
  corners_.clear();
  currentSpeed_ = 0.0f;
  velocity_ = Vec3(0.0f);
  desiredVelocity_ = Vec3(0.0f);
  if (nav_->mesh) nav_->corridor.reset(nav_->corridor.getFirstPoly(), nav_->corridor.getPos());
}

// ---------------------------------------------------------------- settings

float NavMeshAgent::Sanitized(float value, const char* what) const {
  if (std::isfinite(value) && value >= 0.0f) return value;
  Log::Warning("[NavMeshAgent] '" + Name() + "': " + what + " " + std::to_string(value) +
               " is not valid; using 0");
  return 0.0f;
}

void NavMeshAgent::SetSpeed(float speed) { speed_ = Sanitized(speed, "speed"); }
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
  angularSpeed_ = Sanitized(degreesPerSecond, "angular speed");
}
void NavMeshAgent::SetAcceleration(float acceleration) {
  acceleration_ = Sanitized(acceleration, "acceleration");
}
void NavMeshAgent::SetStoppingDistance(float distance) {
  stoppingDistance_ = Sanitized(distance, "stopping distance");
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  isStopped_ = stopped;
  if (stopped) {
    currentSpeed_ = 0.0f;
    velocity_ = Vec3(0.0f);
    desiredVelocity_ = Vec3(0.0f);
  }
}

// ---------------------------------------------------------------- navigation update

void NavMeshAgent::NavUpdate(float deltaTime) {
  if (!EnsureOnMesh()) {
    velocity_ = Vec3(0.0f);
    desiredVelocity_ = Vec3(0.0f);
    currentSpeed_ = 0.0f;
    pathPending_ = false;
    return;
  }
  if (pathPending_) Plan();
  Advance(deltaTime);
}

bool NavMeshAgent::Plan() {
  pathPending_ = false;
  Nav& nav = *nav_;
  NavMesh::Impl& m = nav.Mesh();
  Vec3 end;
  const dtPolyRef endRef = m.FindNearest(destination_, NavMesh::kSnapExtents, &end);
  const dtPolyRef startRef = nav.corridor.getFirstPoly();
  int count = 0;
  if (endRef && startRef)
    m.query->findPath(startRef, endRef, nav.corridor.getPos(), Ptr(end), &m.filter, nav.path.data(), &count,
                      kMaxPathPolys);
  if (count == 0) {
    ClearPath();
    return false;
  }
  pathPartial_ = nav.path[count - 1] != endRef;
  if (pathPartial_) m.query->closestPointOnPoly(nav.path[count - 1], Ptr(end), Ptr(end), nullptr);
  nav.corridor.setCorridor(Ptr(end), nav.path.data(), count);
  hasPath_ = true;
  RefreshCorners();
  return true;
}

void NavMeshAgent::RefreshCorners() {
  Nav& nav = *nav_;
  corners_.clear();
  remainingDistance_ = 0.0f;
  cornersFresh_ = true;
  if (!hasPath_ || !nav.mesh) return;
  NavMesh::Impl& m = nav.Mesh();
  const int n = nav.corridor.findCorners(nav.cornerVerts.data(), nav.cornerFlags.data(),
                                         nav.cornerPolys.data(), kMaxCorners, m.query.get(), &m.filter);
  Vec3 from = nav.Pos();
  for (int i = 0; i < n; ++i) corners_.push_back(ToVec3(&nav.cornerVerts[i * 3]));
  // The corridor drops a corner once within a centimetre of it; the end is still walked to exactly.
  if (n == 0 && glm::distance(from, ToVec3(nav.corridor.getTarget())) > 0.0f)
    corners_.push_back(ToVec3(nav.corridor.getTarget()));
  for (const Vec3& c : corners_) {
    remainingDistance_ += glm::distance(from, c);
    from = c;
  }
}

bool NavMeshAgent::NextCorner(Vec3& corner) {
  Nav& nav = *nav_;
  NavMesh::Impl& m = nav.Mesh();
  // Room for the start point, which the corridor drops, and the corner after it.
  if (nav.corridor.findCorners(nav.cornerVerts.data(), nav.cornerFlags.data(), nav.cornerPolys.data(), 3,
                               m.query.get(), &m.filter) > 0) {
    corner = ToVec3(nav.cornerVerts.data());
    return true;
  }
  corner = ToVec3(nav.corridor.getTarget());
  return glm::distance(nav.Pos(), corner) > 0.0f;
}

void NavMeshAgent::Advance(float deltaTime) {
  desiredVelocity_ = Vec3(0.0f);
  if (!hasPath_) {
    currentSpeed_ = 0.0f;
    velocity_ = Vec3(0.0f);
    return;
  }
  // The corners as the last frame left them, unless the corridor changed since: one corner list a
  // frame (at the end of this step), not one at each end.
  if (!cornersFresh_) RefreshCorners();
  if (isStopped_) {
    currentSpeed_ = 0.0f;
    velocity_ = Vec3(0.0f);
    return;
  }
  if (!(deltaTime > 0.0f)) return;  // paused time: nothing moves, velocity reads as it was

  auto safe = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
  const float maxSpeed = safe(speed_), accel = safe(acceleration_);
  const float toStop = remainingDistance_ - safe(stoppingDistance_);
  if (toStop <= kArrived || corners_.empty()) {
    currentSpeed_ = 0.0f;
    velocity_ = Vec3(0.0f);
    return;
  }
  // Braking: the fastest speed from which the acceleration still stops the agent at its stop.
  const float brake = autoBraking_ ? std::sqrt(2.0f * accel * toStop) : maxSpeed;
  const float wanted = std::min(maxSpeed, brake);
  Nav& nav = *nav_;
  const Vec3 start = nav.Pos();
  const Vec3 toCorner = corners_.front() - start;
  if (glm::length(toCorner) > 0.0f) desiredVelocity_ = glm::normalize(toCorner) * wanted;
  currentSpeed_ =
      std::min(Math::MoveTowards(std::min(currentSpeed_, maxSpeed), maxSpeed, accel * deltaTime), brake);
  float step = std::min(currentSpeed_ * deltaTime, toStop);

  // Walk the corners one straight piece at a time, so a corner passed within the frame is turned,
  // not cut; the corridor keeps every piece on the mesh.
  NavMesh::Impl& m = nav.Mesh();
  Vec3 pos = start;
  Vec3 corner;
  for (int piece = 0; piece < 16 && step > 1e-6f && NextCorner(corner); ++piece) {
    const float d = glm::distance(pos, corner);
    Vec3 next = corner;
    if (d > step) {
      next = pos + (corner - pos) * (step / d);
      step = 0.0f;
    } else {
      step -= d;
    }
    nav.corridor.movePosition(Ptr(next), m.query.get(), &m.filter);
    cornersFresh_ = false;
    const Vec3 reached = nav.Pos();
    if (glm::distance(reached, pos) < 1e-7f) break;
    pos = reached;
  }

  const Vec3 moved = pos - start;
  velocity_ = moved / deltaTime;
  if (!IsFinite(velocity_)) velocity_ = Vec3(0.0f);
  if (IsFinite(pos)) {
    GetTransform().SetPosition(pos);
    nav.written = pos;
  }
  if (updateRotation_) Turn(moved, deltaTime);
  RefreshCorners();
}

void NavMeshAgent::Turn(const Vec3& direction, float deltaTime) {
  const Vec2 flat(direction.x, direction.z);
  if (glm::length(flat) < 1e-6f) return;
  Transform& t = GetTransform();
  const Quat rotation = t.Rotation();
  const Vec3 forward = rotation * Math::kForward;
  const float current =
      Vec2(forward.x, forward.z) == Vec2(0.0f) ? 0.0f : std::atan2(forward.x, forward.z) * Math::kRad2Deg;
  const float target = std::atan2(flat.x, flat.y) * Math::kRad2Deg;
  const float maxTurn =
      std::isfinite(angularSpeed_) && angularSpeed_ > 0.0f ? angularSpeed_ * deltaTime : 0.0f;
  const float turn = std::clamp(Math::DeltaAngle(current, target), -maxTurn, maxTurn);
  if (std::abs(turn) < 1e-6f) return;
  t.SetRotation(glm::normalize(Math::AngleAxis(turn, Math::kUp) * rotation));
}

}  // namespace engine
