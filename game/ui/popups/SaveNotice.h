// SaveNotice: a strip across the bottom of the screen that tells the player their progress is not
// being kept (no save file could be used, or the disk refuses the writes). It shows while that is
// so and hides as soon as saving works again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class KeyValueStore;
class SceneObject;
class Runtime;
}  // namespace engine

class SaveNotice : public engine::Component {
 public:
  static constexpr const char* kText = "Progress is not being saved";

  // Creates the notice over every screen, for the whole run, watching the store.
  static SaveNotice& Create(engine::Runtime& runtime, engine::KeyValueStore& store);

  void Update() override;
  bool Shown() const;

 private:
  engine::KeyValueStore* store_ = nullptr;
  engine::Ref<engine::SceneObject> strip_;
  int framesToCheck_ = 0;
};
