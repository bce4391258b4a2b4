// UiActions: operations that screen layouts bind to buttons by name ("RateUI.ButtonStarClicked"),
// so a layout can wire what no panel wires in code.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
class LoadContext;
}
class PressButton;

// A layout action names its target object and the operation, and for an operation that takes a
// bool, its argument:
//   "onClick": [{"target": {"ref": 4}, "method": "IngamePanel.SetupShowMenu", "arg": true}]
// The operation runs on the target's component of the operation's class.
class UiActions {
 public:
  using Operation = std::function<void(engine::SceneObject& target, bool arg)>;

  static void Add(std::string name, Operation operation);
  // nullptr when no operation has the name.
  static const Operation* Find(std::string_view name);

  template <class C>
  static void Add(std::string name, void (C::*op)()) {
    Add(name, [op, name](engine::SceneObject& target, bool) {
      if (C* c = target.GetComponent<C>())
        (c->*op)();
      else
        engine::Log::Warning("UiActions: '" + target.Name() + "' has no component for " + name);
    });
  }
  template <class C>
  static void Add(std::string name, void (C::*op)(bool)) {
    Add(name, [op, name](engine::SceneObject& target, bool arg) {
      if (C* c = target.GetComponent<C>())
        (c->*op)(arg);
      else
        engine::Log::Warning("UiActions: '" + target.Name() + "' has no component for " + name);
    });
  }

  // Reads a button's "onClick" list from a layout and adds each action to the button's actions.
  static void ReadOnClick(PressButton& button, const nlohmann::json& list, engine::LoadContext& ctx);
};
