// UIPanelsBase: the stack rules and the template lookup of the panel managers.
#include "game/ui/UIPanelsBase.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GuiSystem.h"

namespace {
// Keeps two lists of weak handles: panels found again by kind, and the stack of shown ones with
// its top at the back. Showing goes through GetPanel, which reuses a panel or makes one from its
// template, and then pushes it unless it is already stacked. Hiding and going back work on the top
// and show the panel below again. Kinds match on the exact class, so a derived panel does not
// answer for its base.
bool IsKind(const Panel& panel, const PanelKind& kind) { return std::type_index(typeid(panel)) == kind.type; }
}  // namespace

void UIPanelsBase::PruneDead() {
  std::erase_if(panels, [](const engine::Ref<Panel>& p) { return !p; });
  std::erase_if(activing, [](const engine::Ref<Panel>& p) { return !p; });
}

std::vector<Panel*> UIPanelsBase::Panels() const {
  std::vector<Panel*> out;
  for (const auto& p : panels)
    if (p) out.push_back(p.Get());
  return out;
}

std::vector<Panel*> UIPanelsBase::ActivingStack() const {
  std::vector<Panel*> out;
  for (const auto& p : activing)
    if (p) out.push_back(p.Get());
  return out;
}

bool UIPanelsBase::Activing(const Panel* panel) const {
  // A destroyed panel's handle reads as null and would otherwise match a null argument.
  if (!panel) return false;
  return std::any_of(activing.begin(), activing.end(),
                     [&](const engine::Ref<Panel>& p) { return p.Get() == panel; });
}

engine::SceneObject* UIPanelsBase::MakeFromTemplate(const PanelKind& kind) {
  const std::string path = std::string(kResourceFolder) + "/" + kind.name;
  engine::Resources& resources = GetRuntime().GetResources();
  const engine::Template* tpl = resources.Exists(path) ? resources.LoadTemplate(path) : nullptr;
  if (!tpl) {
    engine::Log::Error("[Menu] Can't find prefab at path Resources/" + std::string(kResourceFolder) + "/" +
                       kind.name);
    return nullptr;
  }
  engine::SceneObject* made = resources.Instantiate(*tpl, &GetTransform());
  // Laid out before anything touches it: a widget whose scale is set before its first layout
  // would have its unlaid place taken for a move.
  if (made) GetRuntime().GetService<engine::GuiSystem>().UpdateLayout();
  return made;
}

Panel* UIPanelsBase::GetPanel(const PanelKind& kind) {
  PruneDead();
  for (const auto& p : panels)
    if (IsKind(*p, kind)) return p.Get();
  const std::string path = std::string(kResourceFolder) + "/" + kind.name;
  engine::Resources& resources = GetRuntime().GetResources();
  // Checked here as well as in MakeFromTemplate, so that a missing template gives one error line
  // and not a second one about the component.
  if (!resources.Exists(path)) {
    engine::Log::Error("[Menu] Can't find prefab at path Resources/" + std::string(kResourceFolder) + "/" +
                       kind.name);
    return nullptr;
  }
  engine::SceneObject* copy = MakeFromTemplate(kind);
  Panel* result = copy ? kind.take(*copy) : nullptr;
  if (result)
    panels.emplace_back(result);
  else
    engine::Log::Error("[Menu] " + kind.name + " is not assign");
  return result;
}

Panel* UIPanelsBase::ShowPanel(const PanelKind& kind, const std::any& data, ShowType showType) {
  (void)data;
  // GetPanel also prunes the stack, which is why the top can be used below without a null check.
  Panel* panel = GetPanel(kind);
  if (!panel) return nullptr;
  if (Activing(panel)) {
    if (showType != ShowType::Duplicate) {
      // The panel keeps its place in the stack; it is not moved to the top, and the panel on top
      // is left alone whatever the show type.
      panel->Show(showType, false);
      return panel;
    }
    // The copy goes on the stack but not into panels, so GetPanel keeps returning the first one
    // made. HidePanel can still close the copy, because it compares types and not objects.
    engine::SceneObject* copy = MakeFromTemplate(kind);
    panel = copy ? kind.take(*copy) : nullptr;
    if (!panel) {
      engine::Log::Error("[Menu] " + kind.name + " is not assign");
      return nullptr;
    }
  }
  if (!activing.empty()) {
    Panel* top = activing.back().Get();
    if (showType == ShowType::PauseCurrent) {
      top->HideSelf();
    } else if (showType == ShowType::DissmissCurrent) {
      activing.pop_back();
      top->HideSelf();
    }
  }
  panel->Show(showType, false);
  activing.emplace_back(panel);
  return panel;
}

void UIPanelsBase::HidePanel(const PanelKind& kind, const std::any& data) {
  (void)data;
  PruneDead();
  if (activing.empty()) return;
  Panel* top = activing.back().Get();
  // Only the top can be hidden by kind. With A below B, hiding A logs an error and changes
  // nothing.
  if (!IsKind(*top, kind)) {
    engine::Log::Error("[Menu] " + kind.name + " is not in current activing!");
    return;
  }
  activing.pop_back();
  top->HideSelf();
  // The panel below is shown again even if it was never hidden, which brings back one paused by
  // PauseCurrent.
  if (!activing.empty()) activing.back()->Show(std::any(), false);
}

void UIPanelsBase::HideAll() {
  PruneDead();
  if (activing.empty()) return;
  // Hiding a duplicate destroys it at the end of the frame; the handles are taken first.
  std::vector<engine::Ref<Panel>> stack = activing;
  // Runs from the top down, and checks each handle again because hiding one panel may destroy
  // another.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (Panel* p = it->Get()) p->HideSelf();
  activing.clear();
}

void UIPanelsBase::Back() {
  PruneDead();
  // A top panel that refuses the back action blocks it entirely; the panels below are not asked.
  if (activing.empty() || !activing.back()->PhysicBackEnable()) return;
  Panel* top = activing.back().Get();
  // Taken off before its Back runs, so the stack no longer lists the closing panel while its own
  // code executes.
  activing.pop_back();
  top->Back();
  if (!activing.empty()) activing.back()->Show(std::any(), false);
}
