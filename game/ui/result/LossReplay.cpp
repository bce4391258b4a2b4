// LossReplay: the button, the hand-over to the replay and back.
#include "game/ui/result/LossReplay.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/CatchReplay.h"

void LossReplay::Start() {
  if (ButtonBase* b = buttonHow.Get()) b->OnClick().AddListener([this] { Open(); });
  if (ButtonBase* b = buttonEnd.Get()) b->OnClick().AddListener([this] { End(); });
  if (engine::SceneObject* view = replayView.Get()) view->SetActive(false);
}

// The cached reference is kept while its replay is alive and enabled; otherwise a new search
// replaces it, and a null result is searched for again on the next call.
CatchReplay* LossReplay::Replay() {
  CatchReplay* r = replay_.Get();
  if (!r || !r->IsActiveAndEnabled()) {
    r = CatchReplay::Find(GetRuntime());
    replay_ = r;
  }
  return r;
}

void LossReplay::Update() {
  ButtonBase* how = buttonHow.Get();
  if (!how || playing_) return;
  const CatchReplay* replay = Replay();
  const bool can = replay && replay->CanPlay();
  if (how->Owner().ActiveSelf() != can) how->Owner().SetActive(can);
}

void LossReplay::Open() {
  if (playing_) return;
  CatchReplay* replay = Replay();
  if (!replay) return;
  // The callback holds a Ref rather than this, so a replay that ends after this component is
  // destroyed finds null and does nothing.
  engine::Ref<LossReplay> self(this);
  playing_ = true;
  if (!replay->Play([self] {
        if (LossReplay* r = self.Get()) r->Closed();
      })) {
    playing_ = false;
    return;
  }
  // Each layer's own state is recorded before hiding, so one that was already off stays off when
  // the result returns.
  wasShown_.assign(hidden.size(), false);
  for (size_t i = 0; i < hidden.size(); ++i)
    if (engine::SceneObject* o = hidden[i].Get()) {
      wasShown_[i] = o->ActiveSelf();
      o->SetActive(false);
    }
  if (engine::SceneObject* view = replayView.Get()) view->SetActive(true);
}

void LossReplay::End() {
  if (!playing_) return;
  // With no replay running to stop, the result is restored directly, so the player is not left
  // with its layers hidden.
  if (CatchReplay* replay = CatchReplay::Find(GetRuntime()); replay && replay->Playing())
    replay->Stop();
  else
    Closed();
}

void LossReplay::Closed() {
  // A repeated call must not reapply old states to layers changed since.
  if (!playing_) return;
  playing_ = false;
  if (engine::SceneObject* view = replayView.Get()) view->SetActive(false);
  for (size_t i = 0; i < hidden.size() && i < wasShown_.size(); ++i)
    if (engine::SceneObject* o = hidden[i].Get()) o->SetActive(wasShown_[i]);
}
