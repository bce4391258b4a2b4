// PageSwipeArea: each drag event passed on to the row's swiper (nothing when it has none).
#include "game/ui/widgets/PageSwipeArea.h"

#include "game/ui/widgets/PageSwiper.h"

void PageSwipeArea::OnInitializePotentialDrag(engine::PointerEventData& data) {
  if (PageSwiper* s = swiper.Get()) s->OnInitializePotentialDrag(data);
}

void PageSwipeArea::OnBeginDrag(engine::PointerEventData& data) {
  if (PageSwiper* s = swiper.Get()) s->OnBeginDrag(data);
}

void PageSwipeArea::OnDrag(engine::PointerEventData& data) {
  if (PageSwiper* s = swiper.Get()) s->OnDrag(data);
}

void PageSwipeArea::OnEndDrag(engine::PointerEventData& data) {
  if (PageSwiper* s = swiper.Get()) s->OnEndDrag(data);
}
