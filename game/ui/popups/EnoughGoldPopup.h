// EnoughGoldPopup: the notice shown when the coins fall short of a purchase; OK hides it.
#pragma once

#include "game/ui/popups/NoticePanel.h"

class EnoughGoldPopup : public NoticePanel {};
