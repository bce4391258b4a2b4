// App: runs the game for a parsed command line (window or headless) and returns the exit code.
#pragma once

#include "app/Game.h"
#include "app/Options.h"

namespace app {
// The desktop's save folder, store and local services.
GamePlatform DesktopPlatform();
// 0 on a normal end, 2 when the game cannot start (no display without --headless, bad assets).
int Run(const Options& options);
}  // namespace app
