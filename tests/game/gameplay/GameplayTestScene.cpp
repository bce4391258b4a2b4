// GameplayTestScene: the main-scene stand-ins and the level builder of the gameplay tests.
#include "GameplayTestScene.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/RectTransform.h"  // FloatingJoystick.h uses it inline
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/MemoryStore.h"
#include "game/GameModule.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/GameplayTypes.h"

// Sets up a small playable world around a runtime the test owns: a main scene with the sound
// manager, joystick and a disabled level flow, then a separate level scene under one root object.
// Player data lives in a memory store lent to PlayerData for the lifetime of this object. Tests
// place floors, walls and template copies under the root, build the navigation mesh once the
// geometry stands, then drive the cat by setting the stick and stepping frames. Setup that fails
// to load, copy or build throws, which ends the test with a message.
engine::RuntimeOptions GameplayTestScene::Options() {
  engine::RuntimeOptions options;
  options.headless = true;
  options.realClock = false;
  options.assetsDir = TIPTOE_ASSETS_DIR;
  return options;
}

// The work sits in the initializer of a function-local static, so it runs on the first call and
// later calls do nothing; the constructor can therefore call it for each test.
void GameplayTestScene::RegisterTypes() {
  static const bool registered = [] {
    // Level templates hold components of every family (the cat carries the cannon, for one).
    game::RegisterAllComponents();
    return true;
  }();
  (void)registered;
}

// Types are registered before any template is copied, and the runtime is kept by reference, so it
// must outlive this object.
GameplayTestScene::GameplayTestScene(engine::Runtime& runtime) : runtime_(runtime) {
  RegisterTypes();
  store_ = std::make_unique<engine::MemoryStore>();
  // PlayerData gets a raw pointer while store_ keeps ownership; the store must be set before the
  // load, which then starts from a fresh store in each test.
  PlayerData::SetStore(store_.get());
  PlayerData::LoadPlayerData();

  // The main scene: what the level objects reach through single instances.
  engine::Scene& main = runtime.CreateScene("Main");
  runtime.SetActiveScene(main);
  stickObject_ = &runtime.CreateObject("FloatingJoystick", &main);
  stickObject_->AddComponent<engine::FloatingJoystick>();
  engine::SceneObject& sound = runtime.CreateObject("SoundManager", &main);
  sound.AddComponent<SoundManager>();
  flowObject_ = &runtime.CreateObject("GameManager", &main);
  GameManager* flow = flowObject_->AddComponent<GameManager>();
  // Disabled before its start: it claims its single-instance slot but loads no level.
  flow->SetEnabled(false);
  // The flow is given the joystick's object, not its component.
  flow->floatingJoystick = stickObject_;

  level_ = &runtime.CreateScene("Level Test");
  runtime.SetActiveScene(*level_);
  levelRoot_ = &runtime.CreateObject("Level", level_);
  // The surface sits on the root that Spawn parents its copies to; BuildNavMesh looks it up there.
  levelRoot_->AddComponent<engine::NavMeshSurface>();
}

// The body runs before store_ is destroyed, so PlayerData lets go of the pointer while the store
// still exists.
GameplayTestScene::~GameplayTestScene() { PlayerData::SetStore(nullptr); }

GameManager& GameplayTestScene::Flow() const { return *flowObject_->GetComponent<GameManager>(); }

engine::FloatingJoystick& GameplayTestScene::Joystick() const {
  return *stickObject_->GetComponent<engine::FloatingJoystick>();
}

// Hands the event directly to this scene's manager rather than through the dispatcher.
void GameplayTestScene::SetLevelKind(ConditionLevel kind) {
  Flow().ConditionLv(Vantrel::EventKey::ConditionLv(kind));
}

namespace {
// The corners are cell centres, so each side grows by half a cell: from -6 to 6 the centre is 0
// and the scale 13. Corners may come in either order, and equal ones give a single cell.
engine::SceneObject& Box(GameplayTestScene& level, std::string_view path, float x0, float z0, float x1,
                         float z1) {
  const float cx = (x0 + x1) / 2.0f, cz = (z0 + z1) / 2.0f;
  engine::SceneObject& o = level.Spawn(path, {cx, 0.0f, cz});
  o.GetTransform().SetLocalScale({std::abs(x1 - x0) + 1.0f, 1.0f, std::abs(z1 - z0) + 1.0f});
  return o;
}
}  // namespace

engine::SceneObject& GameplayTestScene::AddFloor(float x0, float z0, float x1, float z1) {
  return Box(*this, "Prefabs/Level/Floor", x0, z0, x1, z1);
}

engine::SceneObject& GameplayTestScene::AddWall(float x0, float z0, float x1, float z1) {
  return Box(*this, "Prefabs/Level/Wall", x0, z0, x1, z1);
}

engine::SceneObject& GameplayTestScene::Spawn(std::string_view templatePath, const engine::Vec3& position,
                                              float heading, std::string name) {
  engine::Resources& resources = runtime_.GetResources();
  const engine::Template* tpl = resources.LoadTemplate(templatePath);
  if (!tpl) throw std::runtime_error("template " + std::string(templatePath) + " does not load");
  engine::SceneObject* o = resources.Instantiate(*tpl, position, engine::Math::Euler(0.0f, heading, 0.0f),
                                                 &levelRoot_->GetTransform());
  if (!o) throw std::runtime_error("template " + std::string(templatePath) + " does not copy");
  // An empty name leaves the one the copy came with.
  if (!name.empty()) o->SetName(std::move(name));
  return *o;
}

void GameplayTestScene::RegisterVariant(std::string_view templatePath, std::string newPath,
                                        const std::function<void(nlohmann::json& root)>& edit) {
  const nlohmann::json* original = runtime_.GetResources().LoadData(templatePath);
  if (!original) throw std::runtime_error("template " + std::string(templatePath) + " does not load");
  // A deep copy, so the edit leaves the loaded template's own data as it was.
  nlohmann::json copy = *original;
  edit(copy["objects"][0]);
  runtime_.GetResources().Register(std::move(newPath), copy);
}

engine::SceneObject& GameplayTestScene::AddWayPoint(const engine::Vec3& position, float heading) {
  engine::SceneObject& p = runtime_.CreateObject("WayPoint", levelRoot_->GetTransform());
  p.GetTransform().SetPositionAndRotation(position, engine::Math::Euler(0.0f, heading, 0.0f));
  return p;
}

void GameplayTestScene::BuildNavMesh() {
  if (!levelRoot_->GetComponent<engine::NavMeshSurface>()->BuildNavMesh())
    throw std::runtime_error("the test level has nothing to walk on");
}

void GameplayTestScene::SetStick(float horizontal, float vertical) {
  // The joystick reads the gamepad stick while no finger holds it; the stick is applied at the next
  // frame start, before the cat reads it.
  runtime_.GetService<engine::Input>().InjectGamepadStick({horizontal, vertical});
}

// Each pass steps before it checks, so a condition that already holds still costs one frame, and a
// maxFrames of 0 returns false unchecked.
bool GameplayTestScene::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    runtime_.Step();
    if (condition()) return true;
  }
  return false;
}
