// InputModule: the file names of the input components and of their fields.
#include "engine/input/InputModule.h"

#include "engine/core/RegistryBuilder.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/FloatingJoystick.h"

namespace engine {

// Ties the text names used in scene and template files to the joystick's C++ type, its axis enum
// and its data members, first the enum's values and then the component with its fields.
void RegisterInputComponents() {
  // These strings are separate from the C++ enumerators, so an enumerator can be renamed freely
  // while a changed string no longer matches files that use it.
  RegisterEnum<FloatingJoystick::AxisOptions>({{"Both", FloatingJoystick::AxisOptions::Both},
                                               {"Horizontal", FloatingJoystick::AxisOptions::Horizontal},
                                               {"Vertical", FloatingJoystick::AxisOptions::Vertical}});
  // Each name is paired with a pointer to member, so a new field stays unknown to files until it
  // gets its own line here.
  RegisterComponent<FloatingJoystick>("FloatingJoystick")
      .Field("background", &FloatingJoystick::background_)
      .Field("handle", &FloatingJoystick::handle_)
      .Field("handleRange", &FloatingJoystick::handleRange_)
      .Field("deadZone", &FloatingJoystick::deadZone_)
      .Field("axisOptions", &FloatingJoystick::axisOptions_)
      .Field("snapX", &FloatingJoystick::snapX_)
      .Field("snapY", &FloatingJoystick::snapY_)
      .Field("keyboardFallback", &FloatingJoystick::keyboardFallback_);
}

}  // namespace engine
