// ScrollRect: bounds of the content in the viewport, dragging with a rubber-band edge, inertia
// and the pull back, and the two-way link with the scroll bars.
//
// Positions are worked out in the viewport's units and applied to the content's anchored
// position through the scale between the viewport and the content's parent (1 when, as usual,
// the content is a child of the viewport).
#include "engine/gui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Scrollbar.h"

namespace engine {

namespace {
// How far an edge pulled past its limit shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0.0f;
  // The result nears viewSize without reaching it and keeps the sign: 100 past the edge of a 100
  // wide view shows as (1 - 1 / 1.55) * 100, about 35.5.
  return (1.0f - 1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// Viewport units per content-parent unit along each axis.
Vec2 ViewToParentScale(RectTransform* view, RectTransform* content) {
  Transform* parent = content->GetTransform().Parent();
  if (!parent || &parent->Owner() == &view->Owner()) return Vec2(1.0f);
  const Mat4 m = parent->WorldToLocal() * view->GetTransform().LocalToWorld();
  const float sx = glm::length(Vec3(m * Vec4(1, 0, 0, 0)));
  const float sy = glm::length(Vec3(m * Vec4(0, 1, 0, 0)));
  // A collapsed axis counts as 1 because callers divide by the result.
  return {sx > 1e-9f ? sx : 1.0f, sy > 1e-9f ? sy : 1.0f};
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return GetComponent<RectTransform>();
}

// Unlisten drops both bars and Listen attaches both again, so changing one leaves no second
// listener on the other. A disabled scroll view waits for OnEnable.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  Unlisten();
  horizontalScrollbar_.Reset(s);
  if (IsActiveAndEnabled()) Listen();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  Unlisten();
  verticalScrollbar_.Reset(s);
  if (IsActiveAndEnabled()) Listen();
}

// The bar listened to is kept apart from the configured one, so Unlisten still reaches it after
// the setting has changed. The updatingBars_ test keeps UpdateScrollbars from moving the content
// through these listeners.
void ScrollRect::Listen() {
  if (Scrollbar* h = horizontalScrollbar_.Get()) {
    listenedH_.Reset(h);
    hListener_ = h->OnValueChanged().AddListener([this](float v) {
      if (!updatingBars_) SetNormalizedPositionAxis(v, 0);
    });
  }
  if (Scrollbar* v = verticalScrollbar_.Get()) {
    listenedV_.Reset(v);
    vListener_ = v->OnValueChanged().AddListener([this](float value) {
      if (!updatingBars_) SetNormalizedPositionAxis(value, 1);
    });
  }
}

void ScrollRect::Unlisten() {
  if (Scrollbar* h = listenedH_.Get()) h->OnValueChanged().RemoveListener(hListener_);
  if (Scrollbar* v = listenedV_.Get()) v->OnValueChanged().RemoveListener(vListener_);
  listenedH_.Reset();
  listenedV_.Reset();
}

void ScrollRect::OnEnable() {
  Listen();
  // Makes the next LateUpdate set the bars and notify even if nothing has moved.
  havePrevious_ = false;
}

void ScrollRect::OnDisable() {
  Unlisten();
  dragging_ = false;
  velocity_ = Vec2(0.0f);
}

// Brings the content's world corners into the viewport's units and takes the box around them, so
// rotated or scaled content is measured by what it covers. It has to run before CalculateOffset,
// which reads the stored bounds.
void ScrollRect::UpdateBounds() {
  RectTransform* view = Viewport();
  RectTransform* content = content_.Get();
  if (!view) return;
  viewBounds_ = view->Rect();
  if (!content) {
    contentBounds_ = {};
    return;
  }
  const auto corners = content->WorldCorners();
  Transform& vt = view->GetTransform();
  Vec2 lo(vt.InverseTransformPoint(corners[0])), hi = lo;
  for (const Vec3& c : corners) {
    const Vec2 p(vt.InverseTransformPoint(c));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view moves as if it were the view's size, placed by its pivot.
  Vec2 size = hi - lo;
  Vec2 centre = (lo + hi) * 0.5f;
  const Vec2 excess = viewBounds_.Size() - size;
  const Vec2 pivot = content->Pivot();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      // For a view from 0 to 300 and content from 0 to 100 with pivot 0, the excess is 200 and the
      // centre goes from 50 to 150, giving bounds of 0 to 300.
      centre[a] -= excess[a] * (pivot[a] - 0.5f);
      size[a] = viewBounds_.Size()[a];
    }
  contentBounds_ = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// Returns the move that closes a gap at the view's edge once the content has shifted by delta.
// View 0 to 100 and content -50 to 150 shifted by 60 leave 10 open at the low edge, so the result
// is -10. UpdateBounds makes the content at least as large as the view, so both edges are not open
// at once.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Vec2 lo = contentBounds_.Min() + delta, hi = contentBounds_.Max() + delta;
  const bool enabled[2] = {horizontal_, vertical_};
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    const float minOffset = viewBounds_.Min()[a] - lo[a];
    const float maxOffset = viewBounds_.Max()[a] - hi[a];
    if (minOffset < -0.001f)
      offset[a] = minOffset;
    else if (maxOffset > 0.001f)
      offset[a] = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* content = content_.Get();
  if (!content) return;
  const Vec2 current = content->AnchoredPosition();
  if (!horizontal_) p.x = current.x;
  if (!vertical_) p.y = current.y;
  if (p != current) {
    content->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

// Succeeds for points outside the viewport's rectangle too, so a drag goes on when the pointer
// leaves it.
bool ScrollRect::PointerInViewport(Vec2 screen, Vec2& local) const {
  RectTransform* view = Viewport();
  return view && view->ScreenToLocal(screen, local);
}

// A press halts gliding content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!IsActiveAndEnabled() || !content_) return;
  UpdateBounds();
  if (!PointerInViewport(data.position, pointerStart_)) return;
  // OnDrag measures from this fixed pair instead of adding up deltas, so an edge correction in one
  // event does not carry into the next.
  contentStart_ = content_->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !IsActiveAndEnabled() || !content_) return;
  Vec2 local;
  if (!PointerInViewport(data.position, local)) return;
  UpdateBounds();
  const Vec2 k = ViewToParentScale(Viewport(), content_.Get());
  const Vec2 current = content_->AnchoredPosition();
  Vec2 position = contentStart_ + (local - pointerStart_) / k;
  const Vec2 offset = CalculateOffset((position - current) * k);
  // The offset first puts the content at the edge; Elastic then gives back part of the pull. In a
  // 100 wide view with scale 1, a pull of 10 past the edge shows as about 5.2.
  position += offset / k;
  if (movementType_ == MovementType::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewBounds_.Size()[a]) / k[a];
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActiveAndEnabled() || !content_) return;
  UpdateBounds();
  Vec2 delta = data.scrollDelta;
  delta.y *= -1.0f;  // a wheel turned up shows what lies above: the content moves down
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  const Vec2 k = ViewToParentScale(Viewport(), content_.Get());
  const Vec2 current = content_->AnchoredPosition();
  Vec2 position = current + delta * scrollSensitivity_;
  // Only Clamped stops at the edge here; an elastic overshoot is pulled back by LateUpdate.
  if (movementType_ == MovementType::Clamped) position += CalculateOffset((position - current) * k) / k;
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (!content) return;
  const float dt = GetRuntime().UnscaledDeltaTime();
  UpdateBounds();
  const Vec2 k = ViewToParentScale(Viewport(), content);
  Vec2 offset = CalculateOffset(Vec2(0.0f));
  if (!dragging_ && dt > 0 && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
    Vec2 position = content->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType_ == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity_[a];
        const float target = position[a] + offset[a] / k[a];
        position[a] = Math::SmoothDamp(position[a], target, speed, std::max(elasticity_, 1e-4f), dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        velocity_[a] = speed;
      } else if (inertia_) {
        // The power of dt makes the slowing independent of frame rate: at 0.135, a speed of 1000
        // is down to 135 after one second, however many frames that took.
        velocity_[a] *= std::pow(decelerationRate_, dt);
        if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    if (movementType_ == MovementType::Clamped) {
      offset = CalculateOffset((position - content->AnchoredPosition()) * k);
      position += offset / k;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0) {
    // The drag's latest speed is blended in, by a fifth at a dt of 0.02, so the glide after
    // release does not hang on one jerky frame. This must read previousPosition_ before it is
    // updated below.
    const Vec2 fresh = (content->AnchoredPosition() - previousPosition_) / dt;
    velocity_ = glm::mix(velocity_, fresh, std::min(1.0f, dt * 10.0f));
  }
  const Vec2 now = content->AnchoredPosition();
  if (!havePrevious_ || now != previousPosition_ || !(contentBounds_ == previousContentBounds_) ||
      !(viewBounds_ == previousViewBounds_)) {
    UpdateScrollbars(CalculateOffset(Vec2(0.0f)));
    onValueChanged_.Invoke(NormalizedPosition());
    // The value in now was read before the listeners ran, so content moved by a listener is
    // noticed in the next frame.
    previousPosition_ = now;
    previousContentBounds_ = contentBounds_;
    previousViewBounds_ = viewBounds_;
    havePrevious_ = true;
  }
}

Vec2 ScrollRect::NormalizedPosition() {
  UpdateBounds();
  Vec2 out(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float contentSize = contentBounds_.Size()[a], viewSize = viewBounds_.Size()[a];
    const float contentMin = contentBounds_.Min()[a], viewMin = viewBounds_.Min()[a];
    // Content that fits has no range to divide by and reads as one end or the other. Otherwise,
    // view 0 to 100 and content -50 to 150 give 50 / 100 = 0.5.
    if (contentSize <= viewSize + 0.01f)
      out[a] = viewMin > contentMin + 0.01f ? 1.0f : 0.0f;
    else
      out[a] = (viewMin - contentMin) / (contentSize - viewSize);
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPositionAxis(p.x, 0);
  SetNormalizedPositionAxis(p.y, 1);
}

// Works NormalizedPosition backwards: 0.5 with 100 units hidden puts the content's low edge 50
// below the view's. The value is not clamped, and the anchored position is set directly, so an
// axis closed to dragging moves too. The velocity is cleared so that a glide does not carry the
// content off again.
void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
  RectTransform* content = content_.Get();
  if (!content || !Viewport()) return;
  UpdateBounds();
  const float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
  const float targetMin = viewBounds_.Min()[axis] - value * hidden;
  const float delta = targetMin - contentBounds_.Min()[axis];
  if (std::fabs(delta) > 0.01f) {
    const Vec2 k = ViewToParentScale(Viewport(), content);
    Vec2 position = content->AnchoredPosition();
    position[axis] += delta / k[axis];
    content->SetAnchoredPosition(position);
    velocity_[axis] = 0.0f;
    UpdateBounds();
  }
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
  // The bars' own notifications must not move the content back while it sets them.
  struct Updating {
    bool& flag;
    explicit Updating(bool& f) : flag(f) { flag = true; }
    ~Updating() { flag = false; }
  } updating(updatingBars_);
  const Vec2 normalized = NormalizedPosition();
  Scrollbar* bars[2] = {horizontalScrollbar_.Get(), verticalScrollbar_.Get()};
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = bars[a];
    if (!bar) continue;
    const float contentSize = contentBounds_.Size()[a];
    // View 100 and content 400 give a size of 0.25; pulled 20 past an edge, it shrinks to 80 / 400
    // = 0.2.
    bar->SetSize(contentSize > 0
                     ? std::clamp((viewBounds_.Size()[a] - std::fabs(offset[a])) / contentSize, 0.0f, 1.0f)
                     : 1.0f);
    bar->SetValue(normalized[a]);
  }
}

}  // namespace engine
