// UiTypes: makes the screens' component types and their layout fields known to scene and template files.
#pragma once

// Registers the panel manager, the buttons, every screen and popup (with the stand-ins of the
// screens whose own code has not landed), the coin label, the tutorial hand, the developer level
// panel, and the operations layouts may bind to buttons.
void RegisterUiComponents();
