// AdNotReady: the notice shown when no rewarded video is ready (nothing raises it yet); OK hides it.
#pragma once

#include "game/ui/popups/NoticePanel.h"

class AdNotReady : public NoticePanel {};
