// PageSwiper: the drag, the page change at its end and the smooth-step glide.
//
// The row moves in its parent's units, so pages stay one screen wide when the window is resized;
// `panelLocation` keeps the world place of the page the row rests on.
#include "game/ui/widgets/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSystem.h"

void PageSwiper::Start() {
  if (started_) return;
  started_ = true;
  firstPageX_ = GetTransform().LocalPosition().x;
  panelLocation = GetTransform().Position();
}

float PageSwiper::ScreenWidth() const { return GetRuntime().GetService<engine::GuiSystem>().ScreenSize().x; }

float PageSwiper::PageWidthLocal() const {
  const engine::Transform* parent = GetTransform().Parent();
  const float scale = parent ? std::abs(parent->LossyScale().x) : 1.0f;
  return ScreenWidth() / std::max(scale, 1e-6f);
}

float PageSwiper::RestX(int page) const {
  return firstPageX_ - static_cast<float>(page - 1) * PageWidthLocal();
}

void PageSwiper::OnInitializePotentialDrag(engine::PointerEventData& data) { (void)data; }

void PageSwiper::OnBeginDrag(engine::PointerEventData& data) {
  (void)data;
  Start();
  gliding_ = false;  // a drag takes the row from wherever a glide left it
}

void PageSwiper::OnDrag(engine::PointerEventData& data) {
  Start();
  isSpwipe = true;
  const float travel = data.position.x - data.pressPosition.x;
  const engine::Transform* parent = GetTransform().Parent();
  const float scale = std::max(parent ? std::abs(parent->LossyScale().x) : 1.0f, 1e-6f);
  const engine::Vec3 local = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({RestX(currentPage) + travel / scale, local.y, local.z});
}

void PageSwiper::Update() {
  engine::Transform& t = GetTransform();
  if (isSpwipe) {
    // At most one page past either end of the row.
    const engine::Vec3 local = t.LocalPosition();
    const float x = std::clamp(local.x, RestX(totalPages + 1), RestX(0));
    if (x != local.x) t.SetLocalPosition({x, local.y, local.z});
  }
  if (!gliding_) {
    // At rest the row stays on its page through a change of window size (a page is one screen
    // wide, so the page's place moves with the width).
    // The canvas takes its new scale at its next layout: taken now, so the page's place is right
    // on the frame the size changed.
    engine::GuiSystem& gui = GetRuntime().GetService<engine::GuiSystem>();
    if (gui.ScreenSize() != laidOutFor_) {
      laidOutFor_ = gui.ScreenSize();
      gui.UpdateLayout();
    }
    const engine::Vec3 local = t.LocalPosition();
    if (!isSpwipe && started_ && local.x != RestX(currentPage)) {
      t.SetLocalPosition({RestX(currentPage), local.y, local.z});
      panelLocation = t.Position();
    }
    return;
  }
  t_ += easing > 0.0f ? GetRuntime().DeltaTime() / easing : 2.0f;
  const engine::Vec3 local = t.LocalPosition();
  if (t_ > 1.0f) {
    t.SetLocalPosition({glideTo_, local.y, local.z});
    gliding_ = false;
    panelLocation = t.Position();
    return;
  }
  const float s = t_ * t_ * (3.0f - 2.0f * t_);
  t.SetLocalPosition({glideFrom_ + (glideTo_ - glideFrom_) * s, local.y, local.z});
}

void PageSwiper::OnEndDrag(engine::PointerEventData& data) {
  Start();
  // The share is of the screen's shorter side: on a phone held upright that is its width, and in a
  // landscape window, where the pages stand narrow in the middle, a fifth of the width would be
  // more than half of the grid a finger can swipe across.
  const engine::Vec2 screen = GetRuntime().GetService<engine::GuiSystem>().ScreenSize();
  const float reach = std::min(screen.x, screen.y);
  const float share = reach > 0.0f ? (data.pressPosition.x - data.position.x) / reach : 0.0f;
  const int before = currentPage;
  if (std::abs(share) >= percentThreshold) {
    if (share > 0.0f && currentPage < totalPages)
      currentPage += 1;
    else if (share < 0.0f && currentPage > 1)
      currentPage -= 1;
  }
  Settle();
  isSpwipe = false;
  if (currentPage != before && onPageChanged) onPageChanged(currentPage);
}

void PageSwiper::Settle() {
  glideFrom_ = GetTransform().LocalPosition().x;
  glideTo_ = RestX(currentPage);
  t_ = 0.0f;
  gliding_ = true;
  // Where the row will rest, in the world.
  const engine::Transform* parent = GetTransform().Parent();
  const engine::Vec3 local = GetTransform().LocalPosition();
  const engine::Vec3 rest{glideTo_, local.y, local.z};
  panelLocation = parent ? engine::Vec3(parent->LocalToWorld() * engine::Vec4(rest, 1.0f)) : rest;
}

void PageSwiper::GoToPage(int page) {
  Start();
  page = std::clamp(page, 1, std::max(1, totalPages));
  const bool changed = page != currentPage;
  currentPage = page;
  Settle();
  if (changed && onPageChanged) onPageChanged(currentPage);
}

void PageSwiper::JumpToPage(int page) {
  GoToPage(page);
  gliding_ = false;
  const engine::Vec3 local = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({glideTo_, local.y, local.z});
}
