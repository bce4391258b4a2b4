// Panel: the base of every screen and popup: shows and hides its scene object, and the back action.
#pragma once

#include <any>

#include "engine/core/Component.h"

// A panel is made from its template on first show and kept for reuse. Showing activates its scene
// object; hiding deactivates it, or destroys it when it is a duplicate copy. Screens close
// themselves with their own Hide(); the panel manager's stack keeps them (see UIPanels).
class Panel : public engine::Component {
 public:
  // Shows the panel. `data` is whatever the manager hands over (it passes the show type).
  virtual void Show(const std::any& data, bool duplicated);
  virtual void Hide(const std::any& data);
  // Hides the panel when the back action is allowed.
  virtual void Back();
  virtual bool PhysicBackEnable() const { return physicBackEnable; }

  // Hides the panel without data: how screens close themselves.
  void HideSelf() { Hide(std::any()); }
  bool IsShown() const;
  // No panel shown after this one under the same manager is drawn over it: the device's back key
  // belongs to the front panel.
  bool IsFrontPanel() const;

  // Read by no part of the game; kept because layouts set it.
  bool tapToHide = true;
  bool physicBackEnable = true;
  bool duplicated = false;
};
