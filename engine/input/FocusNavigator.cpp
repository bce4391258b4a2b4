// FocusNavigator: which buttons are reachable, the moves between them, the ring, the press.
#include "engine/input/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

Vec2 CentreOf(SceneObject& o) {
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) return Vec2(-1e9f);
  const GuiRect r = rt->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool HasClickHandler(SceneObject& o) {
  for (const auto& c : o.Components())
    if (c->Enabled() && dynamic_cast<IPointerClickHandler*>(c.get())) return true;
  return false;
}

}  // namespace

FocusNavigator::FocusNavigator(Runtime& runtime) : runtime_(runtime), input_(runtime.GetService<Input>()) {
  // After the input service: the keys of this frame are read by then.
  handler_ = runtime_.AddPhaseHandler(Phase::FrameStart, [this] { FrameStart(); });
}

FocusNavigator::~FocusNavigator() {
  if (handler_) runtime_.RemovePhaseHandler(handler_);
}

bool FocusNavigator::RingShown() const {
  const SceneObject* ring = ring_.Get();
  return ring && ring->ActiveInHierarchy();
}

bool FocusNavigator::Reaches(SceneObject& object) const {
  if (!object.ActiveInHierarchy() || !object.GetComponent<RectTransform>()) return false;
  const GuiHit hit = runtime_.GetService<GuiSystem>().Raycast(CentreOf(object));
  if (!hit || !hit.interactable) return false;
  return EventSystem::FindHandler<IPointerClickHandler>(&hit.graphic->Owner()) == &object;
}

std::vector<SceneObject*> FocusNavigator::Reachable() const {
  runtime_.GetService<GuiSystem>().UpdateLayout();
  std::vector<SceneObject*> found;
  runtime_.VisitActive([&](SceneObject& o) {
    if (HasClickHandler(o) && Reaches(o)) found.push_back(&o);
    return false;
  });
  // Reading order: rows from the top (screen y grows upwards), then left to right; centres within
  // a few pixels of each other count as one row.
  std::vector<std::pair<Vec2, SceneObject*>> placed;
  placed.reserve(found.size());
  for (SceneObject* o : found) placed.emplace_back(CentreOf(*o), o);
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    if (std::fabs(a.first.y - b.first.y) > 8.0f) return a.first.y > b.first.y;
    return a.first.x < b.first.x;
  });
  std::vector<SceneObject*> out;
  out.reserve(placed.size());
  for (const auto& p : placed) out.push_back(p.second);
  return out;
}

void FocusNavigator::Focus(SceneObject* object) {
  focused_.Reset(object);
  if (object)
    ShowRing(object);
  else
    HideRing();
  runtime_.GetService<EventSystem>().SetSelected(object);
}

void FocusNavigator::Step(int by) {
  const std::vector<SceneObject*> buttons = Reachable();
  if (buttons.empty()) return Focus(nullptr);
  auto it = std::find(buttons.begin(), buttons.end(), focused_.Get());
  if (it == buttons.end()) return Focus(by >= 0 ? buttons.front() : buttons.back());
  const auto n = static_cast<long>(buttons.size());
  const long at = ((it - buttons.begin()) + by % n + n) % n;
  Focus(buttons.at(static_cast<size_t>(at)));
}

void FocusNavigator::Move(Vec2 direction) {
  const std::vector<SceneObject*> buttons = Reachable();
  if (buttons.empty()) return Focus(nullptr);
  SceneObject* from = focused_.Get();
  if (!from || std::find(buttons.begin(), buttons.end(), from) == buttons.end())
    return Focus(buttons.front());
  const Vec2 origin = CentreOf(*from);
  const Vec2 dir = glm::normalize(direction);
  // The nearest button that way: distance along the way, and sideways counted twice over, so a
  // button straight ahead wins over a nearer one off to the side.
  SceneObject* best = nullptr;
  float bestScore = 0;
  for (SceneObject* o : buttons) {
    if (o == from) continue;
    const Vec2 d = CentreOf(*o) - origin;
    const float along = glm::dot(d, dir);
    if (along <= 1.0f) continue;
    const float side = std::fabs(d.x * dir.y - d.y * dir.x);
    const float score = along + 2.0f * side;
    if (!best || score < bestScore) {
      best = o;
      bestScore = score;
    }
  }
  if (best) Focus(best);
}

void FocusNavigator::Press() {
  SceneObject* o = focused_.Get();
  if (!o || !Reaches(*o)) return;
  const Vec2 p = CentreOf(*o);
  auto& events = runtime_.GetService<EventSystem>();
  events.InjectPointer(EventSystem::PointerAction::Down, p, kNavigatorPointer);
  events.InjectPointer(EventSystem::PointerAction::Up, p, kNavigatorPointer);
}

bool FocusNavigator::StickLive() const {
  for (FloatingJoystick* stick : runtime_.FindObjectsOfType<FloatingJoystick>())
    if (stick->KeyboardFallback()) return true;
  return false;
}

void FocusNavigator::FrameStart() {
  // A player who points and taps does not see the ring.
  if (input_.GetPointerButtonDown(0)) HideRing();
  const bool shift = input_.GetKey(KeyCode::LeftShift) || input_.GetKey(KeyCode::RightShift);
  int step = 0;
  if (input_.GetKeyDown(KeyCode::Tab)) step = shift ? -1 : 1;
  if (input_.GetKeyDown(KeyCode::GamepadRightShoulder)) step = 1;
  if (input_.GetKeyDown(KeyCode::GamepadLeftShoulder)) step = -1;
  Vec2 move(0.0f);
  if (input_.GetActionDown(KeyAction::MoveUp)) move.y += 1;
  if (input_.GetActionDown(KeyAction::MoveDown)) move.y -= 1;
  if (input_.GetActionDown(KeyAction::MoveLeft)) move.x -= 1;
  if (input_.GetActionDown(KeyAction::MoveRight)) move.x += 1;
  // Looked for only when a move key went down: most frames have no key at all.
  if (move != Vec2(0.0f) && StickLive()) move = Vec2(0.0f);
  const bool press = input_.GetKeyDown(KeyCode::Return) || input_.GetKeyDown(KeyCode::Space) ||
                     input_.GetKeyDown(KeyCode::GamepadA);
  if (step == 0 && move == Vec2(0.0f) && !press) return;

  // The first key shows where the focus is (the first button when it has none usable).
  SceneObject* focused = focused_.Get();
  if (!focused || !RingShown() || !Reaches(*focused)) {
    const std::vector<SceneObject*> buttons = Reachable();
    if (focused && std::find(buttons.begin(), buttons.end(), focused) != buttons.end())
      Focus(focused);
    else
      Focus(buttons.empty() ? nullptr : buttons.front());
    return;
  }
  if (step != 0)
    Step(step);
  else if (move != Vec2(0.0f))
    Move(move);
  else
    Press();
}

// --- The ring: four bars just outside the button, drawn over it ---

void FocusNavigator::ShowRing(SceneObject* object) {
  HideRing();
  SceneObject& ring = runtime_.CreateObject(kRingName, object->GetTransform());
  auto* frame = ring.AddComponent<RectTransform>();
  frame->SetAnchors({0, 0}, {1, 1});
  frame->SetSizeDelta(Vec2(2.0f * kRingWidth));
  frame->SetAnchoredPosition(Vec2(0.0f));
  struct Bar {
    Vec2 anchorMin, anchorMax, pivot, size;
  };
  const float w = kRingWidth;
  for (const Bar& b : {Bar{{0, 1}, {1, 1}, {0.5f, 1}, {0, w}}, Bar{{0, 0}, {1, 0}, {0.5f, 0}, {0, w}},
                       Bar{{0, 0}, {0, 1}, {0, 0.5f}, {w, 0}}, Bar{{1, 0}, {1, 1}, {1, 0.5f}, {w, 0}}}) {
    SceneObject& bar = runtime_.CreateObject("Bar", ring.GetTransform());
    auto* rt = bar.AddComponent<RectTransform>();
    rt->SetAnchors(b.anchorMin, b.anchorMax);
    rt->SetPivot(b.pivot);
    rt->SetSizeDelta(b.size);
    rt->SetAnchoredPosition(Vec2(0.0f));
    auto* image = bar.AddComponent<Image>();
    image->SetColor({1.0f, 0.84f, 0.0f, 1.0f});  // a bright yellow that reads on every screen colour
    image->SetRaycastTarget(false);
  }
  ring_.Reset(&ring);
}

void FocusNavigator::HideRing() {
  if (SceneObject* ring = ring_.Get()) runtime_.DestroyImmediate(*ring);
  ring_.Reset(nullptr);
}

}  // namespace engine
