// CurencyInfo: listening to coin changes and the count to a new balance.
#include "game/ui/widgets/CurencyInfo.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Text.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

void CurencyInfo::Start() {
  EventDispatcher::Instance().RegisterListener<EventKey::CoinChange>(this, &CurencyInfo::OnValueChange);
  listening_ = true;
  hasAssign = true;
}

void CurencyInfo::OnDestroy() {
  if (listening_)
    EventDispatcher::Instance().RemoveListener<EventKey::CoinChange>(this, &CurencyInfo::OnValueChange);
  listening_ = false;
}

void CurencyInfo::OnEnable() {
  lastValue = PlayerData::Coin();
  ShowValue(lastValue);
}

void CurencyInfo::OnAwake() {
  if (hasAssign) return;
  EventDispatcher::Instance().RegisterListener<EventKey::CoinChange>(this, &CurencyInfo::OnValueChange);
  listening_ = true;
}

void CurencyInfo::OnKill() {
  if (hasAssign) return;
  EventDispatcher::Instance().RemoveListener<EventKey::CoinChange>(this, &CurencyInfo::OnValueChange);
  listening_ = false;
}

void CurencyInfo::OnValueChange(const EventKey::CoinChange& coin) {
  if (!Owner().ActiveInHierarchy()) return;
  changedValue = coin.numberChange;
  CurrentValue = PlayerData::Coin();
  StopRoutine(counting_);
  counting_ = 0;
  if (changedValue >= -1 && changedValue <= 1) {
    lastValue = CurrentValue;
    ShowValue(CurrentValue);
    return;
  }
  counting_ = StartRoutine(CountTo(lastValue, CurrentValue));
}

void CurencyInfo::ShowValue(int value) {
  if (engine::Text* text = valueText.Get()) text->SetText(std::to_string(value));
}

engine::Routine CurencyInfo::CountTo(int from, int to) {
  const double duration = CountDuration(from, to);
  // Frame times add up in single precision on the engine's clock: allow for the rounding, so a
  // 0.3 s count ends on the frame that reaches 0.3 s.
  constexpr double kTimeSlack = 1e-5;
  double elapsed = 0.0;
  for (;;) {
    if (elapsed + kTimeSlack >= duration) {
      lastValue = to;
      ShowValue(to);
      co_return;
    }
    // The share of the count is kept to a millionth, so that frame times that add up to a round
    // share (three frames of a sixtieth in a tenth) give the round value, not one just below it.
    const double share = std::round(elapsed / duration * 1e6) / 1e6;
    const double blend = static_cast<double>(from) + (static_cast<double>(to) - from) * share;
    ShowValue(static_cast<int>(blend));
    co_await engine::NextFrame();
    elapsed += GetRuntime().DeltaTime();
  }
}
