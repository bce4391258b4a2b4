// NavMeshSurface: builds the navigation mesh of a level from the NavMeshModifier boxes of its object
// and descendants, and keeps that mesh in play while it is enabled.
//
// The build runs once, at the first of: the surface's start (the frame its scene loaded), an agent
// that needs a mesh, or a call to BuildNavMesh(). Waiting until then lets a scene made in code add
// its floors after the surface. Only modifiers are read, not colliders: a level says what is floor
// and what is wall in its templates, and a trigger or a pushable crate never changes the mesh.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSurface : public Component {
 public:
  const NavBuildSettings& Settings() const { return settings_; }
  // Takes effect at the next build.
  void SetSettings(const NavBuildSettings& settings) { settings_ = settings; }

  // Builds at once from the enabled modifiers of active objects under this one and puts the mesh in
  // play in place of the previous one. False (with a warning) when there is nothing to walk on.
  bool BuildNavMesh();
  std::vector<NavBox> CollectBoxes() const;
  // The last mesh built (null before the first build).
  std::shared_ptr<const NavMesh> Mesh() const { return mesh_; }
  bool BuildPending() const { return pending_; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend void RegisterNavComponents();
  void Publish();
  void Withdraw();

  NavBuildSettings settings_;
  std::shared_ptr<const NavMesh> mesh_;
  int meshId_ = 0;
  bool pending_ = false;
};

}  // namespace engine
