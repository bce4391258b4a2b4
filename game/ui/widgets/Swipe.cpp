// Swipe: the slots, the snap, the tap-to-slot glide and the focus sizes and colours.
#include "game/ui/widgets/Swipe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Scrollbar.h"

namespace {

// x and y a share of the way to `target`.
void ScaleToward(engine::Transform& t, float target, float share) {
  const engine::Vec3 s = t.LocalScale();
  // Depth stays 1: a flat scale would take the item out of the pointer's reach.
  t.SetLocalScale({s.x + (target - s.x) * share, s.y + (target - s.y) * share, 1.0f});
}

}  // namespace

void Swipe::Start() {
  if (bound_) return;
  bound_ = true;
  // Laid out before the first resize: a widget scaled before its first layout would take its
  // unlaid place for a move.
  GetRuntime().GetService<engine::GuiSystem>().UpdateLayout();
  engine::Transform* indicators = imageContent.Get();
  if (!indicators) return;
  for (int i = 0; i < indicators->ChildCount(); ++i) {
    ButtonBase* b = indicators->GetChild(i).Owner().GetComponent<ButtonBase>();
    if (!b) continue;
    engine::Ref<ButtonBase> ref(b);
    b->OnClick().AddListener([this, ref] {
      if (ButtonBase* tapped = ref.Get()) WhichBtnClicked(*tapped);
    });
  }
}

bool Swipe::PointerHeld() const {
  const engine::PointerEventData* p = GetRuntime().GetService<engine::EventSystem>().GetPointer(0);
  return p && p->pressed;
}

bool Swipe::Flicking() const {
  const engine::Transform* parent = GetTransform().Parent();
  const engine::ScrollRect* view = parent ? parent->Owner().GetComponent<engine::ScrollRect>() : nullptr;
  return view && std::abs(view->Velocity().x) > kFlickSpeed;
}

int Swipe::SlotAt(float value) const {
  const int n = static_cast<int>(pos.size());
  if (n == 0) return -1;
  if (n == 1) return 0;
  // The nearest slot. Every value belongs to one: a release exactly halfway between two slots goes
  // to the later one, and past either end to the end slot.
  const float d = 1.0f / static_cast<float>(n - 1);
  if (!(value > 0.0f)) return 0;
  return std::min(n - 1, static_cast<int>(std::floor(value / d + 0.5f)));
}

void Swipe::WhichBtnClicked(ButtonBase& btn) {
  engine::Transform* parent = btn.GetTransform().Parent();
  if (!parent) return;
  int index = -1;
  for (int i = 0; i < parent->ChildCount(); ++i)
    if (&parent->GetChild(i) == &btn.GetTransform()) index = i;
  if (index < 0) return;
  takeTheBtn.Reset(&btn);
  btnNumber = index;
  time = 0.0f;
  runIt = true;
  const int n = GetTransform().ChildCount();
  scroll_pos = n > 1 ? static_cast<float>(std::min(index, n - 1)) / static_cast<float>(n - 1) : 0.0f;
}

void Swipe::Update() {
  engine::Scrollbar* bar = scrollbar.Get();
  const int n = GetTransform().ChildCount();
  if (!bar || n < 2) return;
  const float d = 1.0f / static_cast<float>(n - 1);
  pos.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) pos[static_cast<size_t>(i)] = d * static_cast<float>(i);
  const float dt = GetRuntime().DeltaTime();

  if (runIt) {
    if (SlotAt(scroll_pos) >= 0 && btnNumber < n) {
      const float v = bar->Value();
      bar->SetValue(v + (pos[static_cast<size_t>(btnNumber)] - v) * std::min(1.0f, dt));
    }
    time += dt;
    if (time > kGlideSeconds) {
      runIt = false;
      time = 0.0f;
    }
  }

  // Held, or let go while still running on faster than a flick: the view moves freely and its
  // slot is where it is; once it slows down it snaps.
  if (PointerHeld() || Flicking()) {
    scroll_pos = bar->Value();
  } else {
    const int slot = SlotAt(scroll_pos);
    if (slot >= 0) {
      const float v = bar->Value();
      bar->SetValue(v + (pos[static_cast<size_t>(slot)] - v) * kSnapShare);
    }
  }

  const int focus = SlotAt(scroll_pos);
  engine::Transform* indicators = imageContent.Get();
  for (int i = 0; i < n; ++i) {
    const bool on = i == focus;
    ScaleToward(GetTransform().GetChild(i), on ? focusScale : restScale, kScaleShare);
    if (!indicators || i >= indicators->ChildCount()) continue;
    engine::Transform& indicator = indicators->GetChild(i);
    ScaleToward(indicator, on ? kFocusIndicatorScale : kRestScale, kScaleShare);
    if (indicator.ChildCount() == 0 || colors.size() < 2) continue;
    if (auto* picture = indicator.GetChild(0).Owner().GetComponent<engine::Image>())
      picture->SetColor(colors[on ? 1 : 0]);
  }
}
