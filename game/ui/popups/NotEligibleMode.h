// NotEligibleMode: the notice shown when the puzzle mode is still locked (before level index 14); OK hides
// it.
#pragma once

#include "game/ui/popups/NoticePanel.h"

class NotEligibleMode : public NoticePanel {};
