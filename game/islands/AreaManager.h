// AreaManager: shows the visited island and the island camera, and hides them all when the visit
// ends.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/EventKey.h"

namespace engine {
class SceneObject;
}

class AreaManager : public engine::Component {
 public:
  // The first time: listens for visits and their end, and hides every island.
  void OnEnable() override;
  void OnDestroy() override;

  void ShowIsland(const Vantrel::EventKey::VisitArea& data);
  void StopVisit();

  // One island per island index.
  std::vector<engine::Ref<engine::SceneObject>> listIsland;
  // The island camera's object, shown only during a visit.
  engine::Ref<engine::SceneObject> camera;

 private:
  bool listening_ = false;
};
