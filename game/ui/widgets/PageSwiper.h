// PageSwiper: drags a row of full-width pages with the finger and settles on the next or previous
// page when the drag covered enough of the screen's width, else back on the page it left.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/PointerEvents.h"

class PageSwiper : public engine::Component,
                   public engine::IInitializePotentialDragHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  // Takes the row's resting place (page 1), once laid out.
  void Start() override;
  // Keeps a drag within the pages, and runs the settling glide.
  void Update() override;

  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  // Glides to page `page` (1 to totalPages), as a finished drag does; for tabs and tutorials.
  void GoToPage(int page);
  // Puts the row on page `page` at once.
  void JumpToPage(int page);
  // The screen's width in pixels: one page.
  float ScreenWidth() const;
  // One page in the row's own units (the screen's width over the row's scale on screen).
  float PageWidthLocal() const;
  // The row's local x when it rests on `page`.
  float RestX(int page) const;
  bool Gliding() const { return gliding_; }

  engine::Vec3 panelLocation{0.0f};
  float percentThreshold = 0.2f;
  float easing = 0.5f;
  int totalPages = 3;
  int currentPage = 1;
  bool isSpwipe = false;
  // Told the page after every change of page.
  std::function<void(int)> onPageChanged;

 private:
  // Glides the row to rest on the current page and records that place.
  void Settle();

  bool started_ = false;
  bool gliding_ = false;
  float t_ = 0.0f;
  float glideFrom_ = 0.0f;
  float glideTo_ = 0.0f;
  // The row's local x on page 1, so a drag is kept within the pages.
  float firstPageX_ = 0.0f;
  // The screen size the canvas was last laid out for here.
  engine::Vec2 laidOutFor_{0.0f};
};
