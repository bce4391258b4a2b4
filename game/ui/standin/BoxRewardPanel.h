// BoxRewardPanel: stands in for the box reward screen (chests opened with keys) until its own code lands: the
// frame with its title and a close button.
#pragma once

#include "game/ui/standin/StandInPanel.h"

class BoxRewardPanel : public StandInPanel {};
