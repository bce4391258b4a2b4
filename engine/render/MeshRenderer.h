// MeshRenderer: draws a mesh with a material at its object's transform.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh;
class Material;

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  // The renderer's own material: made on first use; a material given with SetSharedMaterial is
  // copied once at the first call, so a change here never recolours other objects. The same
  // instance is returned from then on.
  Material& GetMaterial();
  // The material as shared, without copying (may be empty).
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // An outline: the mesh is drawn first grown by `width` world units on every side, in `color`,
  // showing only its back faces, so a rim of that colour rings the shape (width 0: none).
  float OutlineWidth() const { return outlineWidth_; }
  const Color& OutlineColor() const { return outlineColor_; }
  void SetOutline(const Color& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width > 0.0f ? width : 0.0f;
  }

 private:
  friend void RegisterRenderComponents();
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  float outlineWidth_ = 0.0f;
  Color outlineColor_{0, 0, 0, 1};
};

}  // namespace engine
