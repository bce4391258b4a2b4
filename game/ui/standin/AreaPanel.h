// AreaPanel: stands in for the island list until its own code lands: the frame with its title and a close
// button.
#pragma once

#include "game/ui/standin/StandInPanel.h"

class AreaPanel : public StandInPanel {};
