// GameplayTestScene: a small level built in code for gameplay tests: the main scene's level flow,
// joystick and sound, a player record in memory, floors and walls with a navigation mesh, and
// the level templates placed where a test wants them.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/flow/ConditionLevel.h"

namespace engine {
class FloatingJoystick;
class MemoryStore;
class NavMeshSurface;
class Runtime;
struct RuntimeOptions;
class Scene;
class SceneObject;
}  // namespace engine
class GameManager;

// Use with a runtime made for the test (simulated clock, headless, assets from the source tree):
//   engine::Runtime rt(GameplayTestScene::Options());
//   GameplayTestScene level(rt);
//   engine::SceneObject& cat = level.Spawn("Prefabs/Cat/Cat", {0, 0, 0});
class GameplayTestScene {
 public:
  // Headless, simulated clock, the game's assets folder.
  static engine::RuntimeOptions Options();
  // Registers every component type the gameplay templates name (once per process is enough).
  static void RegisterTypes();

  explicit GameplayTestScene(engine::Runtime& runtime);
  ~GameplayTestScene();
  GameplayTestScene(const GameplayTestScene&) = delete;
  GameplayTestScene& operator=(const GameplayTestScene&) = delete;

  engine::Runtime& GetRuntime() const { return runtime_; }
  // The level flow of the main scene (made disabled, so it loads no level of its own).
  GameManager& Flow() const;
  engine::FloatingJoystick& Joystick() const;
  engine::Scene& Level() const { return *level_; }
  engine::SceneObject& LevelRoot() const { return *levelRoot_; }

  // The kind of the running level, as a level's data would report it.
  void SetLevelKind(ConditionLevel kind);

  // Floor tiles covering the rectangle from (x0, z0) to (x1, z1), cell centres, one unit a cell.
  engine::SceneObject& AddFloor(float x0, float z0, float x1, float z1);
  // A wall box from (x0, z0) to (x1, z1), cell centres, one unit high.
  engine::SceneObject& AddWall(float x0, float z0, float x1, float z1);
  // A copy of a template in the level, at a world position and heading (degrees about y).
  engine::SceneObject& Spawn(std::string_view templatePath, const engine::Vec3& position,
                             float heading = 0.0f, std::string name = "");
  // Registers a copy of a template, changed by `edit` (its root object), under a new path.
  void RegisterVariant(std::string_view templatePath, std::string newPath,
                       const std::function<void(nlohmann::json& root)>& edit);
  // A way point object (position and heading) for an officer's route.
  engine::SceneObject& AddWayPoint(const engine::Vec3& position, float heading = 0.0f);
  // Builds the level's navigation mesh from the floors and walls placed so far.
  void BuildNavMesh();

  // Holds the joystick at these axes from the next frame until changed (0, 0 lets go).
  void SetStick(float horizontal, float vertical);

  // Steps frames until the condition holds (checked after each frame); false when maxFrames pass.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames);

 private:
  engine::Runtime& runtime_;
  std::unique_ptr<engine::MemoryStore> store_;
  engine::SceneObject* flowObject_ = nullptr;
  engine::SceneObject* stickObject_ = nullptr;
  engine::Scene* level_ = nullptr;
  engine::SceneObject* levelRoot_ = nullptr;
};
