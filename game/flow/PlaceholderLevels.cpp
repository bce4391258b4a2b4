// PlaceholderLevels: the stand-in level scenes (floor, level data, rescue cages).
#include "game/flow/PlaceholderLevels.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/flow/LevelData.h"

namespace {

// Builds one scene when its registered builder runs. The floor and the LevelData object are made
// for each kind, and only the pets depend on the condition.
void BuildPlaceholder(engine::Runtime& runtime, engine::Scene& scene, ConditionLevel condition) {
  engine::SceneObject& floor = runtime.CreateObject("Floor", &scene);
  floor.GetTransform().SetLocalScale({20.0f, 1.0f, 20.0f});
  // Half the y scale of 1 below zero, so a unit-high shape centred on the object has its top at y
  // = 0, the height the pets are placed at.
  floor.GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});

  engine::SceneObject& root = runtime.CreateObject("LevelData", &scene);
  LevelData* data = root.AddComponent<LevelData>();
  data->SetConditionLevel(condition);
  // Other kinds stop here and leave listPetRescue as LevelData made it.
  if (condition != ConditionLevel::Rescue) return;
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& cage = runtime.CreateObject("Pet " + std::to_string(i + 1), &scene);
    // Spaces the pets 4 apart around x = 0: i = 0, 1, 2 gives x = -4, 0, 4.
    cage.GetTransform().SetLocalPosition({-4.0f + 4.0f * static_cast<float>(i), 0.0f, 6.0f});
    data->listPetRescue.emplace_back(cage.AddComponent<PlaceholderPet>());
  }
}

void RegisterKind(engine::Runtime& runtime, PlaceholderScope scope, const char* prefix, int count,
                  ConditionLevel condition) {
  for (int n = 1; n <= count; ++n) {
    const std::string name = prefix + std::to_string(n);
    // Tested once, at registration, not when the scene is loaded.
    if (scope == PlaceholderScope::MissingFilesOnly && runtime.GetResources().Exists("Scenes/" + name))
      continue;
    // The condition is captured by value because the stored builder can outlive this call.
    runtime.RegisterSceneBuilder(name, [condition](engine::Runtime& rt, engine::Scene& scene) {
      BuildPlaceholder(rt, scene, condition);
    });
  }
}

}  // namespace

void RegisterPlaceholderLevels(engine::Runtime& runtime, PlaceholderScope scope, int levels, int bonus,
                               int rescue) {
  RegisterKind(runtime, scope, "Level ", levels, ConditionLevel::Single);
  RegisterKind(runtime, scope, "LevelBonus ", bonus, ConditionLevel::Bonus);
  RegisterKind(runtime, scope, "LevelRescue ", rescue, ConditionLevel::Rescue);
}
