// NavMeshSurface: collecting the level's boxes, building, and publishing the mesh to the service.
#include "engine/nav/NavMeshSurface.h"

#include <fstream>
#include <iterator>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshService.h"

namespace engine {

// Turns the enabled modifier boxes under the owner into one mesh, loaded from a baked file or
// built, and registers it with the NavMeshService. OnEnable publishes a mesh it already has and
// otherwise only queues a build, which Start or a direct BuildNavMesh call carries out. A nonzero
// meshId_ marks the mesh as registered, so Publish and Withdraw can be called repeatedly.
std::vector<NavBox> NavMeshSurface::CollectBoxes() const {
  std::vector<NavBox> boxes;
  for (const NavMeshModifier* m : Owner().GetComponentsInChildren<NavMeshModifier>())
    if (m->Enabled()) boxes.push_back(m->WorldBox());
  return boxes;
}

namespace {
bool bakedMeshesUsed = true;
}

void NavMeshSurface::SetBakedMeshesUsed(bool used) { bakedMeshesUsed = used; }

std::string NavMeshSurface::BakedPath(const std::string& assetsDir, const std::string& sceneName) {
  return assetsDir + "/Scenes/" + sceneName + ".nav";
}

std::shared_ptr<const NavMesh> NavMeshSurface::LoadBaked(uint64_t key) const {
  const Scene* scene = Owner().GetScene();
  const RuntimeOptions& options = GetRuntime().Options();
  if (!bakedMeshesUsed || !scene || (options.assetsDir.empty() && options.generatedDir.empty()))
    return nullptr;
  std::ifstream in(GetRuntime().GetResources().FullPath("Scenes/" + scene->Name() + ".nav"),
                   std::ios::binary);
  if (!in) return nullptr;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  // The file holds one baked mesh per surface of the scene, one after another.
  for (size_t at = 0; at < bytes.size();) {
    const size_t size = NavMesh::BakedSize(bytes.data() + at, bytes.size() - at);
    // Without a size the next mesh's offset is unknown, and adding 0 would loop forever.
    if (size == 0) break;
    // A mesh that Load turns down is stepped over, so another surface's entry doesn't end the
    // search.
    if (auto mesh = NavMesh::Load(bytes.data() + at, size, key, settings_)) return mesh;
    at += size;
  }
  return nullptr;
}

bool NavMeshSurface::BuildNavMesh() {
  pending_ = false;
  GetRuntime().GetService<NavMeshService>().CancelBuild(*this);
  const std::vector<NavBox> boxes = CollectBoxes();
  lastKey_ = NavMesh::InputKey(boxes, settings_);
  mesh_ = LoadBaked(lastKey_);
  if (!mesh_) mesh_ = NavMesh::Build(boxes, settings_, Name());
  // Must come before Publish, which does nothing while meshId_ still holds the old mesh's id.
  Withdraw();
  // A disabled surface keeps the new mesh in mesh_ until OnEnable publishes it.
  if (IsActiveAndEnabled()) Publish();
  return !mesh_->Empty();
}

void NavMeshSurface::Publish() {
  // An empty mesh gets id 0, so it counts as unpublished.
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
  // An earlier build has already cleared pending_, so the work isn't repeated.
  if (pending_) BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
  // Leaves mesh_ set, so enabling again publishes it without a rebuild.
  Withdraw();
  if (auto* service = GetRuntime().FindService<NavMeshService>()) service->CancelBuild(*this);
  pending_ = false;
}

void NavMeshSurface::OnDestroy() { OnDisable(); }

}  // namespace engine
