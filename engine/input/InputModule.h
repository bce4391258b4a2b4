// InputModule: makes the input components known to scene and template files.
#pragma once

namespace engine {

// Registers FloatingJoystick with its file fields.
void RegisterInputComponents();

}  // namespace engine
