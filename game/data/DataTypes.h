// DataTypes: registers the player-state component types so scene files can name them.
#pragma once

void RegisterDataComponents();
