// CurencyInfo: the coin label of the screens that show the balance: it follows every coin change
// and counts up or down to the new balance.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/EventKey.h"

namespace engine {
class Text;
}

class CurencyInfo : public engine::Component {
 public:
  // A change of at most this many coins up (or any change down) counts over the short time.
  static constexpr int kSmallStep = 5;
  static constexpr float kShortCount = 0.1f;
  static constexpr float kLongCount = 0.3f;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Hooks for a screen's own events: start or stop listening, unless the label listens already
  // since its start.
  void OnAwake();
  void OnKill();

  // Ignored while the label is hidden; a new balance of -1, 0 or 1 shows at once, any other is
  // counted to from the value the label last settled on.
  void OnValueChange(const Vantrel::EventKey::CoinChange& coin);

  // How long counting from one value to another takes.
  static float CountDuration(int from, int to) {
    return int64_t{to} - from > kSmallStep ? kLongCount : kShortCount;
  }

  engine::Ref<engine::Text> valueText;
  int changedValue = 0;
  int CurrentValue = 0;
  int lastValue = 0;
  bool hasAssign = false;

 private:
  void ShowValue(int value);
  engine::Routine CountTo(int from, int to);
  engine::RoutineId counting_ = 0;
  bool listening_ = false;
};
