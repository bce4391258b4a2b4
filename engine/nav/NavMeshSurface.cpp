// NavMeshSurface: collecting the level's boxes, building, and publishing the mesh to the service.
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshService.h"

namespace engine {

std::vector<NavBox> NavMeshSurface::CollectBoxes() const {
  std::vector<NavBox> boxes;
  for (const NavMeshModifier* m : Owner().GetComponentsInChildren<NavMeshModifier>())
    if (m->Enabled()) boxes.push_back(m->WorldBox());
  return boxes;
}

bool NavMeshSurface::BuildNavMesh() {
  pending_ = false;
  GetRuntime().GetService<NavMeshService>().CancelBuild(*this);
  mesh_ = NavMesh::Build(CollectBoxes(), settings_, Name());
  Withdraw();
  if (IsActiveAndEnabled()) Publish();
  return !mesh_->Empty();
}

void NavMeshSurface::Publish() {
  if (mesh_ && !meshId_) meshId_ = GetRuntime().GetService<NavMeshService>().AddMesh(mesh_, Name());
}

void NavMeshSurface::Withdraw() {
  if (!meshId_) return;
  if (auto* service = GetRuntime().FindService<NavMeshService>()) service->RemoveMesh(meshId_);
  meshId_ = 0;
}

void NavMeshSurface::OnEnable() {
  if (mesh_) {
    Publish();
  } else {
    pending_ = true;
    GetRuntime().GetService<NavMeshService>().RequestBuild(*this);
  }
}

void NavMeshSurface::Start() {
  if (pending_) BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
  Withdraw();
  if (auto* service = GetRuntime().FindService<NavMeshService>()) service->CancelBuild(*this);
  pending_ = false;
}

void NavMeshSurface::OnDestroy() { OnDisable(); }

}  // namespace engine
