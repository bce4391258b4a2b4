// PageSwipeArea: a still surface under a page row that hands its drags to the row's PageSwiper, so
// a swipe that starts between the cards, beside or above them turns the page as one on a card does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/PointerEvents.h"

class PageSwiper;

// Sits on a widget (with a see-through image to catch the pointer) behind the row it serves: the
// row itself moves a page at a time, so its own rectangle covers only the page it started on.
class PageSwipeArea : public engine::Component,
                      public engine::IInitializePotentialDragHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  engine::Ref<PageSwiper> swiper;
};
