// NavTestLevel: the L-shaped corridor the navigation tests walk, as boxes and as a scene.
//
// A 10 x 10 floor (top at y = 0, x and z from 0 to 10) with a solid block over x < 8, z > 2: what is
// left is a corridor 2 wide along the bottom (z < 2) and up the right side (x > 8). From (1, 0, 1) to
// (9, 0, 9) the straight line runs through the block; a path has to go round its corner.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"

namespace navtest {

using engine::NavArea;
using engine::NavBox;
using engine::Vec3;

inline constexpr float kRadius = 0.3f;  // the default agent radius
// What the mesh keeps from walls and edges: the radius rounded up to whole cells (of 1/8).
inline constexpr float kClearance = 0.375f;
inline const Vec3 kStart{1, 0, 1};
inline const Vec3 kEnd{9, 0, 9};

inline NavBox Box(Vec3 centre, Vec3 size, NavArea area) {
  NavBox b;
  b.transform = glm::translate(engine::Mat4(1.0f), centre);
  b.size = size;
  b.area = area;
  return b;
}

inline std::vector<NavBox> LBoxes() {
  return {Box({5, -0.05f, 5}, {10, 0.1f, 10}, NavArea::Walkable),
          Box({4, 0.5f, 6}, {8, 1, 8}, NavArea::Obstacle)};
}

// True when a point stands inside the block or off the floor.
inline bool InWallOrOffFloor(const Vec3& p) {
  const bool inBlock = p.x < 8.0f && p.z > 2.0f;
  const bool offFloor = p.x < 0 || p.x > 10 || p.z < 0 || p.z > 10;
  return inBlock || offFloor;
}

// Clearance: how far a point keeps from the block and the floor's edges (negative inside the block).
inline float Clearance(const Vec3& p) {
  float edge = std::min({p.x, 10 - p.x, p.z, 10 - p.z});
  float dx = std::max(0.0f, p.x - 8.0f), dz = std::max(0.0f, 2.0f - p.z);
  float block = (dx == 0 && dz == 0) ? -std::min(8.0f - p.x, p.z - 2.0f) : std::sqrt(dx * dx + dz * dz);
  return std::min(edge, block);
}

// The corridor as a scene: a level root with the surface, the floor as a scaled object, the block as
// a modifier with its own size.
struct Level {
  engine::Runtime& rt;
  engine::SceneObject* root = nullptr;
  engine::NavMeshSurface* surface = nullptr;

  explicit Level(engine::Runtime& runtime, bool withFloor = true) : rt(runtime) {
    root = &rt.CreateObject("Level");
    surface = root->AddComponent<engine::NavMeshSurface>();
    if (withFloor) {
      auto& floor = rt.CreateObject("Floor", root->GetTransform());
      floor.GetTransform().SetPosition({5, -0.05f, 5});
      floor.GetTransform().SetLocalScale({10, 0.1f, 10});
      floor.AddComponent<engine::NavMeshModifier>();
    }
    auto& block = rt.CreateObject("Block", root->GetTransform());
    block.GetTransform().SetPosition({4, 0.5f, 6});
    auto* m = block.AddComponent<engine::NavMeshModifier>();
    m->SetArea(NavArea::Obstacle);
    m->SetSize({8, 1, 8});
  }

  engine::NavMeshAgent& AddAgent(const char* name, Vec3 at) {
    auto& o = rt.CreateObject(name, root->GetTransform());
    o.GetTransform().SetPosition(at);
    return *o.AddComponent<engine::NavMeshAgent>();
  }
};

}  // namespace navtest
