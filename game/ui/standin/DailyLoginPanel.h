// DailyLoginPanel: stands in for the daily login roulette until its own code lands: the frame with its title
// and a close button.
#pragma once

#include "game/ui/standin/StandInPanel.h"

class DailyLoginPanel : public StandInPanel {};
