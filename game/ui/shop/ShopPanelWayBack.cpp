// PanelWayBack: remembering the screens below and going back to them.
#include "game/ui/shop/ShopPanelWayBack.h"

#include <algorithm>

#include "game/ui/ingame/HUDSystem.h"
#include "game/ui/ingame/HomePanel.h"

void PanelWayBack::Remember(const Panel& self, bool hideBelow) {
  // Shown again over the same screens (a second set-up while open): they are kept as they were.
  const bool reopened = self.IsShown() && !shownBefore_.empty() && hiding_;
  if (!reopened) {
    shownBefore_.clear();
    for (Panel* p : HUDSystem::Instance()->ActivingStack())
      if (p != &self && p->IsShown()) shownBefore_.emplace_back(p);
  }
  hiding_ = hideBelow;
  if (!hideBelow) return;
  for (const auto& ref : shownBefore_)
    if (Panel* p = ref.Get(); p && p->IsShown()) p->HideSelf();
}

void PanelWayBack::Leave(Panel& self) {
  HUDSystem* hud = HUDSystem::Instance();
  if (hiding_)
    for (const auto& ref : shownBefore_)
      if (Panel* p = ref.Get(); p && !p->IsShown()) p->Show(std::any(), false);
  hiding_ = false;
  const std::vector<Panel*> stack = hud->ActivingStack();
  std::vector<const Panel*> shownNow;
  for (Panel* p : stack)
    if (p->IsShown()) shownNow.push_back(p);
  if (!stack.empty() && stack.back() == &self)
    hud->HidePanel(PanelKind{std::type_index(typeid(self)), "", nullptr}, std::any());
  else
    self.HideSelf();
  auto wasShown = [this](const Panel* p) {
    return std::any_of(shownBefore_.begin(), shownBefore_.end(),
                       [p](const engine::Ref<Panel>& r) { return r.Get() == p; });
  };
  bool anyBack = false;
  for (Panel* p : hud->ActivingStack()) {
    if (!p->IsShown() || p == &self) continue;
    const bool shownJustNow = std::find(shownNow.begin(), shownNow.end(), p) != shownNow.end();
    if (wasShown(p))
      anyBack = true;
    else if (!shownJustNow)
      p->HideSelf();  // brought back by the stack, but it was not on screen under this one
    else
      anyBack = true;  // a popup that came up meanwhile
  }
  if (!anyBack) hud->Show<HomePanel>(std::any(), HUDSystem::ShowType::KeepCurrent);
}
