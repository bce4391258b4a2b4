// NavMeshAgent: walks its object over the navigation mesh to a destination: plans in the navigation
// update after the frame hooks, accelerates, brakes to arrive, turns toward its motion, and never
// leaves the mesh.
//
// Steering is our own over Detour's path corridor rather than DetourCrowd: the agent moves along the
// straight path's corners at a speed that rises and falls with its acceleration, so it never cuts a
// corner through a wall and two runs of a level move it identically. There is no avoidance between
// agents; the game's officers patrol their own loops.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMesh;
class NavMeshService;

class NavMeshAgent : public Component {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  // Snaps the destination to the nearest mesh point and plans the path in this frame's navigation
  // update (path pending until then). False, with a warning, when no mesh point is near it or the
  // agent is on no mesh; the current path is then kept.
  bool SetDestination(const Vec3& target);
  Vec3 Destination() const { return destination_; }
  // Takes the agent to the mesh point nearest `position` at once, dropping its path. False (with a
  // warning) when no mesh is near there.
  bool Warp(const Vec3& position);
  // Drops the path; the agent stands where it is.
  void ResetPath();

  float Speed() const { return speed_; }
  void SetSpeed(float speed);
  float AngularSpeed() const { return angularSpeed_; }  // degrees per second
  void SetAngularSpeed(float degreesPerSecond);
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  float StoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);
  bool AutoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool on) { autoBraking_ = on; }
  bool UpdateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool on) { updateRotation_ = on; }
  // Halts the agent where it is without dropping its path; clearing it walks on.
  bool IsStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped);

  // True from SetDestination until the navigation update that plans the path.
  bool PathPending() const { return pathPending_; }
  bool HasPath() const { return hasPath_; }
  // True when the last plan could not reach the destination and leads to the nearest reachable point.
  bool PathPartial() const { return pathPartial_; }
  // Length left along the path; 0 without a path.
  float RemainingDistance() const { return hasPath_ ? remainingDistance_ : 0.0f; }
  Vec3 Velocity() const { return velocity_; }
  // The velocity the agent wants this moment: toward the next corner at the speed its braking allows.
  Vec3 DesiredVelocity() const { return desiredVelocity_; }
  // The corner the agent is heading for (its position without a path).
  Vec3 SteeringTarget() const;
  // The corners still ahead, nearest first, ending at the path's end.
  const std::vector<Vec3>& PathCorners() const { return corners_; }
  bool IsOnNavMesh() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class NavMeshService;
  friend void RegisterNavComponents();
  struct Nav;

  // Called by the service in its navigation update.
  void NavUpdate(float deltaTime);
  // Finds the mesh under the agent when it has none or the meshes changed; false when there is none.
  bool EnsureOnMesh();
  bool Plan();
  void Advance(float deltaTime);
  void RefreshCorners();
  bool NextCorner(Vec3& corner);
  void Turn(const Vec3& direction, float deltaTime);
  void ClearPath();
  void WarnOffMesh();
  float Sanitized(float value, const char* what) const;

  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  bool autoBraking_ = true;
  bool updateRotation_ = true;
  bool isStopped_ = false;

  Vec3 destination_{0.0f};
  Vec3 velocity_{0.0f};
  Vec3 desiredVelocity_{0.0f};
  float currentSpeed_ = 0.0f;
  float remainingDistance_ = 0.0f;
  bool pathPending_ = false;
  bool hasPath_ = false;
  bool pathPartial_ = false;
  bool warnedOffMesh_ = false;
  std::vector<Vec3> corners_;
  bool cornersFresh_ = false;  // corners_ were found since the corridor last changed
  std::unique_ptr<Nav> nav_;
};

}  // namespace engine
