// HazardTestScene: registration, the room and the cannon-carrying cat of the hazard tests.
#include "HazardTestScene.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "GameplayTestScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/HazardTypes.h"

namespace HazardTestScene {

// Extends GameplayTestScene with the hazard component types, a walled room, a cat template that
// carries the cannon, and sound sources a test can watch. The helpers keep no level state of their
// own: they act on the level passed in, and its constructor must already have made the "Main"
// scene. Types have to be registered before templates that name them are spawned.
void RegisterTypes() {
  static const bool registered = [] {
    GameplayTestScene::RegisterTypes();
    RegisterGameplayHazardComponents();
    return true;
  }();
  (void)registered;
}

void Room(GameplayTestScene& level, int half) {
  // With half 6 the floor covers cells -6 to 6 and the walls stand at -7 and 7. The first two
  // walls run the full -7 to 7 and fill the corners, so the side walls stop at -6 and 6 and do not
  // overlap them. The mesh comes last because it is built from what is already placed.
  const float h = static_cast<float>(half);
  level.AddFloor(-h, -h, h, h);
  level.AddWall(-h - 1, -h - 1, h + 1, -h - 1);
  level.AddWall(-h - 1, h + 1, h + 1, h + 1);
  level.AddWall(-h - 1, -h, -h - 1, h);
  level.AddWall(h + 1, -h, h + 1, h);
  level.BuildNavMesh();
}

// The static path keeps the returned reference valid, while the variant is registered on every
// call because each level brings its own runtime and resources.
const std::string& CannonCatPath(GameplayTestScene& level) {
  static const std::string path = "Tests/CannonCat";
  level.RegisterVariant("Prefabs/Cat/Cat", path, [](nlohmann::json& root) {
    // Swap the cat's bare cannon model for the carried cannon, keeping its place, id and state.
    bool swapped = false;
    for (nlohmann::json& child : root["children"]) {
      if (child.value("name", "") != "Cannon") continue;
      // The new instance takes over the old child's id, so references to that id still have a
      // target. It must be filled in before the child is overwritten below.
      nlohmann::json instance = {{"id", child["id"]}, {"template", "Prefabs/Cannon/CarriedCannon"},
                                 {"name", "Cannon"},  {"tag", "Player"},
                                 {"active", false},   {"position", child["position"]}};
      for (nlohmann::json& c : root["components"])
        if (c["type"] == "Player") c["cannonController"] = {{"ref", child["id"]}};
      child = instance;
      swapped = true;
    }
    if (!swapped) throw std::runtime_error("the cat template has no Cannon child");
  });
  return path;
}

// The source is created in the main scene and also stored in the caller's slot, so code that plays
// through the slot acts on the source the test holds.
engine::AudioSource& SoundSource(GameplayTestScene& level, engine::Ref<engine::AudioSource>& slot,
                                 const char* clip) {
  engine::Runtime& rt = level.GetRuntime();
  engine::Scene* main = rt.GetSceneByName("Main");
  engine::SceneObject& o = rt.CreateObject(std::string("Sound ") + clip, main);
  auto* source = o.AddComponent<engine::AudioSource>();
  source->SetClip(clip);
  slot = source;
  return *source;
}

}  // namespace HazardTestScene
