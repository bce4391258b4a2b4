// SaveNotice: the strip, and a look at the store every half second.
#include "game/ui/popups/SaveNotice.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/store/KeyValueStore.h"

namespace {
// The store's state changes rarely; a look every 30 frames is soon enough for the player.
constexpr int kCheckEvery = 30;

engine::RectTransform& Stretch(engine::SceneObject& o, engine::Vec2 min, engine::Vec2 max) {
  auto* rt = o.GetComponent<engine::RectTransform>();
  if (!rt) rt = o.AddComponent<engine::RectTransform>();
  rt->SetAnchors(min, max);
  rt->SetOffsetMin(engine::Vec2(0.0f));
  rt->SetOffsetMax(engine::Vec2(0.0f));
  return *rt;
}
}  // namespace

SaveNotice& SaveNotice::Create(engine::Runtime& rt, engine::KeyValueStore& store) {
  engine::SceneObject& root = rt.CreateObject("SaveNotice");
  rt.KeepAlive(root);
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(31000);  // over the screens, under an ad card
  root.AddComponent<engine::CanvasScaler>()->SetMatchMode(engine::CanvasScaler::MatchMode::Expand);

  engine::SceneObject& strip = rt.CreateObject("Strip", root.GetTransform());
  // Along the bottom edge, under the row of screen buttons: the top holds the level title and
  // the settings and home buttons, which a strip there would cover.
  Stretch(strip, {0.0f, 0.0f}, {1.0f, 0.035f});
  auto* back = strip.AddComponent<engine::Image>();
  back->SetColor(engine::Color(0.55f, 0.10f, 0.10f, 0.92f));
  back->SetRaycastTarget(false);
  engine::SceneObject& label = rt.CreateObject("Label", strip.GetTransform());
  Stretch(label, engine::Vec2(0.0f), engine::Vec2(1.0f));
  auto* text = label.AddComponent<engine::Text>();
  text->SetText(kText);
  text->SetFontSize(40);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetColor(engine::Color(1.0f));
  text->SetRaycastTarget(false);

  SaveNotice* notice = root.AddComponent<SaveNotice>();
  notice->store_ = &store;
  notice->strip_ = engine::Ref<engine::SceneObject>(strip);
  strip.SetActive(!store.KeepsProgress());
  return *notice;
}

void SaveNotice::Update() {
  if (--framesToCheck_ > 0) return;
  framesToCheck_ = kCheckEvery;
  engine::SceneObject* strip = strip_.Get();
  if (!strip || !store_) return;
  if (!store_->KeepsProgress()) store_->Retry();  // saved as soon as the disk takes writes again
  const bool show = !store_->KeepsProgress();
  if (strip->ActiveSelf() != show) strip->SetActive(show);
}

bool SaveNotice::Shown() const {
  const engine::SceneObject* strip = strip_.Get();
  return strip && strip->ActiveSelf();
}
