// DCLevelData: the hand-laid board's win test.
#include "game/connect/DCLevelData.h"

#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Each finished tile turn raises CheckWinDC, and the handler stops at the first tile not placed or
// else announces the win. The flag keeps a repeated enable from registering twice, and lets
// OnDestroy remove just what was added.
void DCLevelData::OnEnable() {
  if (listening_) return;
  EventDispatcher::Instance().RegisterListener<EventKey::CheckWinDC>(this, &DCLevelData::OnGridRotate);
  listening_ = true;
}

void DCLevelData::OnDestroy() {
  if (listening_)
    EventDispatcher::Instance().RemoveListener<EventKey::CheckWinDC>(this, &DCLevelData::OnGridRotate);
  listening_ = false;
}

void DCLevelData::OnGridRotate() {
  for (const auto& tile : listGrid)
    if (!tile->IsPlaced()) return;
  EventDispatcher::Instance().Dispatch(EventKey::ShowResult(true, false));
}
