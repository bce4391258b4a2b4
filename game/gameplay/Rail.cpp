// Rail: the two end markers; nothing runs on the rail itself, the blocks under it read them.
#include "game/gameplay/Rail.h"

#include "engine/core/Transform.h"

engine::Transform* Rail::StartTrans() const { return startTrans.Get(); }
void Rail::SetStartTrans(engine::Transform* t) { startTrans.Reset(t); }
engine::Transform* Rail::EndTrans() const { return endTrans.Get(); }
void Rail::SetEndTrans(engine::Transform* t) { endTrans.Reset(t); }
