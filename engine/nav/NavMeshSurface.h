// NavMeshSurface: builds the navigation mesh of a level from the NavMeshModifier boxes of its object
// and descendants, and keeps that mesh in play while it is enabled.
//
// The build runs once, at the first of: the surface's start (the frame its scene loaded), an agent
// that needs a mesh, or a call to BuildNavMesh(). Waiting until then lets a scene made in code add
// its floors after the surface. Only modifiers are read, not colliders: a level says what is floor
// and what is wall in its templates, and a trigger or a pushable crate never changes the mesh.
//
// A build first looks for a baked mesh: the level compiler bakes each level's meshes into
// "<assets>/Scenes/<scene>.nav", keyed by the boxes and settings they were built from. A baked
// mesh whose key matches the boxes collected now is loaded instead of built; with none (a scene
// made in code, a level changed since its bake) the mesh is built here as before.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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
  // The input key of the last build (NavMesh::InputKey of its boxes and settings).
  uint64_t LastInputKey() const { return lastKey_; }
  // Whether builds look for baked meshes at all (on unless turned off, to measure a build).
  static void SetBakedMeshesUsed(bool used);
  // Where the baked meshes of a scene go under an assets root (levelnav writes the build's there;
  // a surface finds them through the resources, in the assets or the generated folder).
  static std::string BakedPath(const std::string& assetsDir, const std::string& sceneName);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend void RegisterNavComponents();
  void Publish();
  void Withdraw();
  std::shared_ptr<const NavMesh> LoadBaked(uint64_t key) const;

  NavBuildSettings settings_;
  std::shared_ptr<const NavMesh> mesh_;
  int meshId_ = 0;
  bool pending_ = false;
  uint64_t lastKey_ = 0;
};

}  // namespace engine
