// NavMeshService: the runtime's navigation: the meshes in play, the surfaces waiting to build, and the
// navigation update that plans and moves every agent after the frame hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class NavMesh;
class NavMeshAgent;
class NavMeshSurface;

class NavMeshService : public Service {
 public:
  explicit NavMeshService(Runtime& runtime);
  ~NavMeshService() override;

  // --- Meshes ---
  // Puts a mesh in play (an empty one is ignored and returns 0); the id takes it out again.
  int AddMesh(std::shared_ptr<const NavMesh> mesh, std::string owner = "");
  void RemoveMesh(int id);
  int MeshCount() const { return static_cast<int>(meshes_.size()); }
  // The first mesh (in the order they were added) with a polygon within the half extents of `point`.
  std::shared_ptr<const NavMesh> MeshNear(const Vec3& point, const Vec3& halfExtents) const;
  bool HasMesh(const NavMesh* mesh) const;
  // Changes whenever a mesh comes or goes, so agents know to look for theirs again.
  uint64_t Version() const { return version_; }

  // --- Surfaces ---
  // A surface asks to be built before the next query or navigation update that needs a mesh.
  void RequestBuild(NavMeshSurface& surface);
  void CancelBuild(NavMeshSurface& surface);
  void BuildPending();

  // --- Agents (in the order they came to life, which is the order they move in) ---
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);

  // The navigation update: plans pending paths and moves the agents by the frame's delta.
  void Update(float deltaTime);

  Runtime& GetRuntime() const { return runtime_; }

 private:
  struct MeshEntry {
    int id;
    std::shared_ptr<const NavMesh> mesh;
    std::string owner;
  };
  Runtime& runtime_;
  int phaseHandler_ = 0;
  int nextMeshId_ = 1;
  uint64_t version_ = 1;
  std::vector<MeshEntry> meshes_;
  std::vector<Ref<NavMeshSurface>> pendingSurfaces_;
  std::vector<Ref<NavMeshAgent>> agents_;
  bool updating_ = false;
};

}  // namespace engine
