// UIDogConnect: stands in for the connect puzzle screen until its own code lands: the frame with its title
// and a close button.
#pragma once

#include "game/ui/standin/StandInPanel.h"

class UIDogConnect : public StandInPanel {};
