// ComingSoon: the notice shown when a button marked as not yet available was tapped; OK hides it.
#pragma once

#include "game/ui/popups/NoticePanel.h"

class ComingSoon : public NoticePanel {};
