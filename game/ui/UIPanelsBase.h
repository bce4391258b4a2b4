// UIPanelsBase: the panel stack of a panel manager: finding or making panels from their templates,
// the four show types, hiding, and the back action.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/framework/TypeName.h"
#include "game/ui/Panel.h"

// A panel class as the manager needs it: its type, its short name (the template's name under
// "UI") and how to take its component from a made copy.
struct PanelKind {
  std::type_index type;
  std::string name;
  Panel* (*take)(engine::SceneObject& object);

  template <class P>
  static PanelKind Of() {
    return {std::type_index(typeid(P)), std::string(Vantrel::kShortTypeName<P>),
            [](engine::SceneObject& object) -> Panel* { return object.GetComponent<P>(); }};
  }
};

// The stack holds panels shown through the manager, most recent last. Panels close themselves
// with their own Hide() and stay on it, inactive; showing one again reactivates it in place.
class UIPanelsBase : public engine::Component {
 public:
  // What happens to the panel on top of the stack when another is shown.
  enum class ShowType : int32_t {
    DissmissCurrent = 0,  // taken off the stack and hidden
    PauseCurrent = 1,     // hidden, kept on the stack
    KeepCurrent = 2,      // left as it is
    Duplicate = 3,        // left as it is; a panel already on the stack is shown as a new copy
  };

  static constexpr const char* kResourceFolder = "UI";

  // Shows a panel of the kind; nullptr when it cannot be made. `data` is not handed to the panel.
  Panel* ShowPanel(const PanelKind& kind, const std::any& data, ShowType showType);
  // Hides the kind's panel when it is on top of the stack, and shows the one below it.
  void HidePanel(const PanelKind& kind, const std::any& data);
  void HideAll();
  void Back();
  // The panel exists and is on the stack.
  bool Activing(const Panel* panel) const;
  // The panel of the kind made so far, or a new one made from its template; nullptr (with an error
  // line) when there is no template or the template has no such component.
  Panel* GetPanel(const PanelKind& kind);

  // Every panel made so far, in order of making, and the stack (bottom first).
  std::vector<Panel*> Panels() const;
  std::vector<Panel*> ActivingStack() const;

 protected:
  // Makes a copy of the kind's template under this manager; nullptr with the error line.
  engine::SceneObject* MakeFromTemplate(const PanelKind& kind);
  void PruneDead();

  std::vector<engine::Ref<Panel>> panels;
  std::vector<engine::Ref<Panel>> activing;
};
