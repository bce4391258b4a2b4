// Rail: the track a pushable block slides along, between two end markers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// A block under the rail keeps 1 unit away from each marker (PushableBlock).
class Rail : public engine::Component {
 public:
  engine::Transform* StartTrans() const;
  void SetStartTrans(engine::Transform* t);
  engine::Transform* EndTrans() const;
  void SetEndTrans(engine::Transform* t);

 private:
  friend void RegisterGameplayHazardComponents();
  engine::Ref<engine::Transform> startTrans;
  engine::Ref<engine::Transform> endTrans;
};
