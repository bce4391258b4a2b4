// MeshRenderer: its mesh and its own material.
#include "engine/render/MeshRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

Material& MeshRenderer::GetMaterial() {
  if (!material_)
    material_ = std::make_shared<Material>();
  else if (!ownsMaterial_)
    material_ = std::make_shared<Material>(*material_);
  ownsMaterial_ = true;
  return *material_;
}

// Giving up ownership here makes the next GetMaterial call copy this material before handing it
// out for edits, even when the previous one was already the renderer's own.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

}  // namespace engine
