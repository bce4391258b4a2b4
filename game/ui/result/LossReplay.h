// LossReplay: the loss screen's "How?" button: it hides the result, shows the level's last
// seconds again (CatchReplay) and brings the result back when the replay ends or is tapped away.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class SceneObject;
}
class CatchReplay;

// On the result panel. The button shows only when there is a loss to replay.
class LossReplay : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  void Open();
  // Ends a replay under way (a tap on it, the back key); the result comes back.
  void End();
  bool Playing() const { return playing_; }

  engine::Ref<ButtonBase> buttonHow;
  engine::Ref<engine::SceneObject> replayView;           // over the replay: what it is and how to leave it
  engine::Ref<ButtonBase> buttonEnd;                     // the whole screen, inside replayView
  std::vector<engine::Ref<engine::SceneObject>> hidden;  // the result's own layers

 private:
  void Closed();

  // The replay found last: looked for again only when it is gone or switched off, not every frame.
  CatchReplay* Replay();

  bool playing_ = false;
  std::vector<bool> wasShown_;
  engine::Ref<CatchReplay> replay_;
};
