// NavMeshService: mesh bookkeeping, pending surface builds and the per-frame navigation update.
#include "engine/nav/NavMeshService.h"

#include <algorithm>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

// Keeps the navigation meshes in play and drives the agents once a frame. Surfaces queue through
// RequestBuild, and Update empties that queue before it touches an agent, so a mesh built this
// frame can already be used for planning. AddMesh and RemoveMesh move version_ on when the list
// changes, which is how agents notice. Surfaces and agents are held as Ref and tested before use,
// and empty entries are swept out.
NavMeshService::NavMeshService(Runtime& runtime) : runtime_(runtime) {
  // After the frame hooks, so a destination set in a frame hook is planned in the same frame.
  phaseHandler_ = runtime_.AddPhaseHandler(Phase::AfterUpdate, [this] { Update(runtime_.DeltaTime()); });
}

// The handler captures this, so it has to go before the service does; otherwise the next
// AfterUpdate phase would call into a destroyed object.
NavMeshService::~NavMeshService() { runtime_.RemovePhaseHandler(phaseHandler_); }

// Ids count up from 1 and are not handed out twice: after mesh 1 is removed the next one gets 2,
// so a stale id can't remove a newer mesh. 0 stays free to mean "not in play".
int NavMeshService::AddMesh(std::shared_ptr<const NavMesh> mesh, std::string owner) {
  if (!mesh || mesh->Empty()) return 0;
  const int id = nextMeshId_++;
  meshes_.push_back({id, std::move(mesh), std::move(owner)});
  ++version_;
  return id;
}

void NavMeshService::RemoveMesh(int id) {
  const auto removed = std::erase_if(meshes_, [id](const MeshEntry& e) { return e.id == id; });
  // An unknown id removes nothing and leaves the version alone, which spares the agents a needless
  // search.
  if (removed > 0) ++version_;
}

std::shared_ptr<const NavMesh> NavMeshService::MeshNear(const Vec3& point, const Vec3& halfExtents) const {
  for (const MeshEntry& e : meshes_)
    if (e.mesh->NearestPoint(point, halfExtents)) return e.mesh;
  return nullptr;
}

bool NavMeshService::HasMesh(const NavMesh* mesh) const {
  return std::any_of(meshes_.begin(), meshes_.end(),
                     [mesh](const MeshEntry& e) { return e.mesh.get() == mesh; });
}

void NavMeshService::RequestBuild(NavMeshSurface& surface) {
  for (const auto& s : pendingSurfaces_)
    if (s.Get() == &surface) return;
  pendingSurfaces_.emplace_back(surface);
}

void NavMeshService::CancelBuild(NavMeshSurface& surface) {
  std::erase_if(pendingSurfaces_,
                [&surface](const Ref<NavMeshSurface>& s) { return !s || s.Get() == &surface; });
}

void NavMeshService::BuildPending() {
  if (pendingSurfaces_.empty()) return;
  // A build takes the surface off the list itself; the copy keeps this loop steady meanwhile.
  const auto pending = pendingSurfaces_;
  // BuildPending() is asked again because an earlier build in this loop may have built or disabled
  // a surface that is still in the copy.
  for (const auto& s : pending)
    if (NavMeshSurface* surface = s.Get(); surface && surface->BuildPending()) surface->BuildNavMesh();
  pendingSurfaces_.clear();
}

void NavMeshService::AddAgent(NavMeshAgent& agent) { agents_.emplace_back(agent); }

void NavMeshService::RemoveAgent(NavMeshAgent& agent) {
  // During Update the slot is only emptied: erasing it would shift later agents down and make the
  // index loop skip one. Update sweeps the empty slots at its end.
  for (auto& a : agents_)
    if (a.Get() == &agent) a.Reset();
  if (!updating_) std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
}

void NavMeshService::Update(float deltaTime) {
  BuildPending();
  updating_ = true;
  // Goes by index and reads the size anew each turn, since an update may add agents and reallocate
  // the vector; those added are reached in this same pass.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* agent = agents_[i].Get();
    if (agent && agent->IsActiveAndEnabled())
      runtime_.Guard(agent, "navigation update", [&] { agent->NavUpdate(deltaTime); });
  }
  updating_ = false;
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
}

}  // namespace engine
