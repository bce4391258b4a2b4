// CatchReplay: the recording after each drawn frame, the note of the loss, and the replay.
//
// Sections: finding and set-up · recording · the loss · playing.
#include "game/gameplay/CatchReplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/FollowCamera.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/Princes.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

// Records the level into a ring after each frame's late updates, notes who made the catch when a
// lost result is dispatched, and replays the last seconds by posing the live objects. AfterFrame
// drives both halves: Record fills frames up to the one that holds the loss, while Show poses the
// scene for the replay clock. Play saves the poses and the time scale before touching them, and
// Stop puts them back. StartLevel gives each officer and pet an index, and actors_, cones_ and the
// recorded frames all rely on that same numbering.
CatchRecorder::Pose PoseOf(const engine::Transform& t) {
  return {t.Position(), t.Rotation(), t.LocalScale()};
}

// Position and rotation go through the world-space setter but scale is local, matching what PoseOf
// reads, so a saved pose fits only while the parent is unchanged.
void Apply(engine::Transform& t, const CatchRecorder::Pose& p) {
  t.SetPositionAndRotation(p.position, p.rotation);
  t.SetLocalScale(p.scale);
}

CatchRecorder::Pose Blend(const CatchRecorder::Pose& a, const CatchRecorder::Pose& b, float k) {
  return {glm::mix(a.position, b.position, k), glm::slerp(a.rotation, b.rotation, k),
          glm::mix(a.scale, b.scale, k)};
}

constexpr engine::Color kSightSeen{1.0f, 0.1f, 0.1f, 0.95f};
constexpr engine::Color kSightHidden{1.0f, 1.0f, 1.0f, 0.6f};
constexpr engine::Color kMarkFaint{1.0f, 1.0f, 1.0f, 0.55f};
constexpr engine::Color kMarkCaught{1.0f, 0.1f, 0.1f, 1.0f};
constexpr int kMarkPoints = 28;
constexpr float kMarkRadius = 0.6f;

}  // namespace

// --- Finding and set-up ---

CatchReplay* CatchReplay::Find(engine::Runtime& runtime) {
  for (CatchReplay* r : runtime.FindObjectsOfType<CatchReplay>()) return r;
  return nullptr;
}

void CatchReplay::Awake() {
  phaseHandler_ = GetRuntime().AddPhaseHandler(engine::Phase::AfterLateUpdate, [this] { AfterFrame(); });
  EventDispatcher::Instance().RegisterListener<EventKey::ShowResult>(this, &CatchReplay::NoteLoss);
  listening_ = true;
  follow_ = GetComponent<FollowCamera>();
}

// Stop runs first so that a replay cut short still restores the scene and calls its end callback.
// The phase handler captures this and must be removed before the object goes.
void CatchReplay::OnDestroy() {
  Stop();
  if (phaseHandler_ >= 0) GetRuntime().RemovePhaseHandler(phaseHandler_);
  phaseHandler_ = -1;
  if (listening_)
    EventDispatcher::Instance().RemoveListener<EventKey::ShowResult>(this, &CatchReplay::NoteLoss);
  listening_ = false;
}

bool CatchReplay::Recording() const {
  if (forced_) return true;
  const engine::Renderer* renderer = GetRuntime().FindService<engine::Renderer>();
  return renderer && renderer->HasWindow();
}

// --- Recording ---

void CatchReplay::AfterFrame() {
  if (!IsActiveAndEnabled()) return;
  if (playing_) {
    // Unscaled time is needed because Play sets the time scale to 0. The clock advances at kSpeed
    // up to the loss and is pinned there, while held_ counts real seconds until kHold ends the
    // replay.
    const float dt = GetRuntime().UnscaledDeltaTime();
    clock_ += static_cast<double>(dt) * kSpeed;
    if (clock_ >= lossTime_) {
      clock_ = lossTime_;
      held_ += dt;
    }
    Show(clock_);
    if (held_ >= kHold) Stop();
    return;
  }
  if (!Recording()) return;
  Record();
}

// The cat and everything that moves round it, found once a level.
void CatchReplay::StartLevel(engine::Transform& cat) {
  // Reached again whenever the cat_ handle is empty, so a new cat brings a fresh ring and fresh
  // indices.
  cat_ = &cat;
  recorder_.Clear();
  lost_ = lossDue_ = false;
  catcher_ = seenActor_ = -1;
  seenSomething_ = false;
  actorCount_ = 0;
  for (auto& a : actors_) a = {};
  for (auto& c : cones_) c = {};
  engine::Runtime& rt = GetRuntime();
  for (EnemyBase* officer : rt.FindObjectsOfType<EnemyBase>()) {
    if (actorCount_ >= CatchRecorder::kMaxActors) break;
    actors_.at(actorCount_) = &officer->GetTransform();
    cones_.at(actorCount_) = officer->Cone();
    ++actorCount_;
  }
  // Pets take the indices after the officers and leave their cones_ entries empty; whatever
  // exceeds kMaxActors is not recorded.
  for (Princes* pet : rt.FindObjectsOfType<Princes>()) {
    if (actorCount_ >= CatchRecorder::kMaxActors) break;
    actors_.at(actorCount_++) = &pet->GetTransform();
  }
}

void CatchReplay::Record() {
  if (!cat_) {
    engine::SceneObject* cat = GetRuntime().FindWithTag(GameplayTags::kPlayer);
    if (!cat) return;
    StartLevel(cat->GetTransform());
  }
  if (lost_) return;  // the ring ends at the loss
  // A due loss forces a frame even if the last one is younger than the recording step, so the ring
  // ends on the moment of the catch.
  CatchRecorder::Frame* f = recorder_.Begin(GetRuntime().Time(), lossDue_);
  if (f) {
    f->camera = PoseOf(GetTransform());
    f->cat = PoseOf(*cat_);
    f->actorCount = static_cast<uint8_t>(actorCount_);
    // An actor that is gone leaves old data in its reused slot; Show skips it because the same
    // handle is empty there.
    for (int i = 0; i < actorCount_; ++i)
      if (engine::Transform* a = actors_.at(i).Get()) f->actors.at(i) = PoseOf(*a);
    f->coneCount = 0;
    for (int i = 0; i < actorCount_; ++i) {
      const FieldOfView* cone = cones_.at(i).Get();
      if (!cone || !cone->Owner().ActiveInHierarchy()) continue;
      if (!CatchRecorder::AddCone(*f,
                                  {i, cone->IsAlerted(), cone->GetTransform().Position(), &cone->Outline()}))
        break;
    }
  }
  // NoteLoss only raises the flag; the loss is sealed here, after the frame's poses are stored, so
  // lossTime_ is exactly the time of the newest frame.
  if (lossDue_) {
    lossDue_ = false;
    lost_ = true;
    lossTime_ = recorder_.Newest().time;
  }
}

// --- The loss ---

void CatchReplay::NoteLoss(const EventKey::ShowResult& result) {
  // Wins are ignored, and so is a result that comes after the loss is sealed or before anything
  // was recorded.
  if (result.isWin || !cat_ || lost_ || recorder_.Empty()) return;
  lossDue_ = true;
  // The officer whose cone saw something and caught the cat; a shock or a shot has none.
  catcher_ = seenActor_ = -1;
  seenSomething_ = false;
  for (int i = 0; i < actorCount_; ++i) {
    const engine::Transform* a = actors_.at(i).Get();
    const FieldOfView* cone = cones_.at(i).Get();
    const EnemyBase* officer = a ? a->Owner().GetComponent<EnemyBase>() : nullptr;
    // Pets carry no EnemyBase and drop out here; the first officer that both killed the cat and
    // has a visible target is taken as the catcher.
    if (!officer || !officer->IsDeathPlayer() || !cone || cone->VisibleTargets().empty()) continue;
    catcher_ = i;
    // The target may be a part of a pet, hence the parent test. If no actor matches, seenActor_
    // stays -1 and Show uses the cat's position instead.
    const engine::Transform* seen = cone->VisibleTargets().front().Get();
    for (int j = 0; seen && j < actorCount_; ++j)
      if (const engine::Transform* other = actors_.at(j).Get(); other && seen->IsChildOf(*other))
        seenActor_ = j;
    seenSomething_ = true;
    break;
  }
}

engine::Transform* CatchReplay::Catcher() const {
  return catcher_ >= 0 ? actors_.at(catcher_).Get() : nullptr;
}

bool CatchReplay::CanPlay() const { return lost_ && recorder_.Count() > 1 && !playing_ && cat_; }

// --- Playing ---

bool CatchReplay::Play(std::function<void()> onEnd) {
  if (!CanPlay()) return false;
  engine::Runtime& rt = GetRuntime();
  playing_ = true;
  onEnd_ = std::move(onEnd);
  // Starts kSeconds before the loss, or at the oldest kept frame when the ring does not reach back
  // that far.
  from_ = std::max(recorder_.At(0).time, lossTime_ - kSeconds);
  clock_ = from_;
  held_ = 0.0f;
  // The level's time stands still: nothing moves, sees or touches anything while it is posed.
  savedTimeScale_ = rt.TimeScale();
  rt.SetTimeScale(0.0f);
  // Left enabled, the follow camera could move the camera away from its recorded pose; its earlier
  // state is kept for Stop.
  if (FollowCamera* follow = follow_.Get()) {
    followWasEnabled_ = follow->Enabled();
    follow->SetEnabled(false);
  }
  savedCamera_ = PoseOf(GetTransform());
  savedCat_ = PoseOf(*cat_);
  for (int i = 0; i < actorCount_; ++i)
    if (engine::Transform* a = actors_.at(i).Get()) savedActors_.at(i) = PoseOf(*a);

  engine::SceneObject& overlay = rt.CreateObject("Catch Replay", GetTransform());
  overlay_ = &overlay;
  auto line = [&](const char* name, float width, bool loop) {
    engine::LineRenderer* l =
        rt.CreateObject(name, overlay.GetTransform()).AddComponent<engine::LineRenderer>();
    // The overlay hangs under the camera's object, so world-space points keep the lines in place
    // while the replay moves the camera.
    l->SetUseWorldSpace(true);
    l->SetWidth(width);
    l->SetLoop(loop);
    return l;
  };
  sight_ = line("Line Of Sight", 0.12f, false);
  mark_ = line("Catch Mark", 0.14f, true);
  if (engine::LineRenderer* m = mark_.Get()) m->SetFlat(true);
  Show(clock_);
  engine::Log::Info("Catch replay: " + engine::Math::FormatFloat(static_cast<float>(lossTime_ - from_)) +
                    " s at half speed");
  return true;
}

void CatchReplay::Show(double time) {
  // The two kept frames round the clock, blended.
  const int n = recorder_.Count();
  // Finds the first frame at or after the time. With frames at 1.00 and 1.02 and a time of 1.005,
  // b is 1, a is 0 and k is 0.25.
  int b = 0;
  while (b < n - 1 && recorder_.At(b).time < time) ++b;
  const int a = std::max(b - 1, 0);
  const CatchRecorder::Frame& fa = recorder_.At(a);
  const CatchRecorder::Frame& fb = recorder_.At(b);
  const double span = fb.time - fa.time;
  // At the very first frame a and b coincide and the span is 0; k is then 1, which avoids dividing
  // by zero.
  const float k = span > 0 ? static_cast<float>(std::clamp((time - fa.time) / span, 0.0, 1.0)) : 1.0f;
  // Outlines are not blended but taken whole from the nearer frame.
  const CatchRecorder::Frame& nearest = k < 0.5f ? fa : fb;

  Apply(GetTransform(), Blend(fa.camera, fb.camera, k));
  if (engine::Transform* cat = cat_.Get()) Apply(*cat, Blend(fa.cat, fb.cat, k));
  const int actors = std::min<int>({actorCount_, fa.actorCount, fb.actorCount});
  for (int i = 0; i < actors; ++i)
    if (engine::Transform* t = actors_.at(i).Get()) Apply(*t, Blend(fa.actors.at(i), fb.actors.at(i), k));
  bool catcherSees = false;
  engine::Vec3 catcherAt(0.0f);
  for (int c = 0; c < nearest.coneCount; ++c) {
    const CatchRecorder::Cone& cone = nearest.cones.at(c);
    FieldOfView* view = cone.actor >= 0 ? cones_.at(cone.actor).Get() : nullptr;
    if (!view) continue;
    CatchRecorder::ConeOutline(cone, scratch_);
    const bool strong = cone.actor == catcher_;
    view->ShowOutline(scratch_, cone.alerted, strong);
    if (strong) {
      catcherSees = cone.alerted;
      // Read after the actors were posed above, so the sight line starts from the replayed place,
      // not the saved one.
      catcherAt = view->GetTransform().Position();
    }
  }

  // What the catcher saw, where it is now, and the line from its eyes to it.
  const CatchRecorder::Frame& last = recorder_.Newest();
  auto seenAt = [&](const CatchRecorder::Frame& f) {
    return seenActor_ >= 0 && seenActor_ < f.actorCount ? f.actors.at(seenActor_).position : f.cat.position;
  };
  if (engine::LineRenderer* s = sight_.Get()) {
    if (catcher_ >= 0 && seenSomething_) {
      const engine::Vec3 seen = glm::mix(seenAt(fa), seenAt(fb), k) + engine::Vec3(0, 0.3f, 0);
      s->CopyPositions({catcherAt + engine::Vec3(0, 0.5f, 0), seen});
      s->SetColor(catcherSees ? kSightSeen : kSightHidden);
    } else {
      // An empty list clears the line when no officer's sight caused the loss.
      s->CopyPositions({});
    }
  }
  // The place of the catch, faint until the moment comes.
  if (engine::LineRenderer* m = mark_.Get()) {
    const engine::Vec3 centre = seenAt(last) + engine::Vec3(0, 0.06f, 0);
    const bool now = time >= lossTime_ - 1e-6;
    // The ring swells during the hold: its radius goes from 0.6 to 0.75 in the first 0.3 s,
    // passing 0.675 at 0.15 s.
    const float radius = kMarkRadius * (now ? 1.0f + 0.25f * std::min(held_ / 0.3f, 1.0f) : 1.0f);
    // The scratch buffer is free again here, as the cones are done with it.
    scratch_.clear();
    for (int i = 0; i < kMarkPoints; ++i) {
      const float angle = 2.0f * engine::Math::kPi * static_cast<float>(i) / kMarkPoints;
      scratch_.push_back(centre + engine::Vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius);
    }
    m->CopyPositions(scratch_);
    m->SetColor(now ? kMarkCaught : kMarkFaint);
    m->SetWidth(now ? 0.2f : 0.1f);
  }
}

void CatchReplay::Restore() {
  Apply(GetTransform(), savedCamera_);
  if (engine::Transform* cat = cat_.Get()) Apply(*cat, savedCat_);
  for (int i = 0; i < actorCount_; ++i)
    if (engine::Transform* a = actors_.at(i).Get()) Apply(*a, savedActors_.at(i));
  for (int i = 0; i < actorCount_; ++i)
    if (FieldOfView* cone = cones_.at(i).Get()) cone->ReleaseOutline();
}

void CatchReplay::Stop() {
  // Makes a second call harmless, such as OnDestroy after the replay has already ended.
  if (!playing_) return;
  playing_ = false;
  Restore();
  if (engine::SceneObject* o = overlay_.Get()) GetRuntime().Destroy(*o);
  overlay_ = {};
  if (FollowCamera* follow = follow_.Get()) follow->SetEnabled(followWasEnabled_);
  GetRuntime().SetTimeScale(savedTimeScale_);
  // The callback is moved out and called last, with everything restored and playing_ false, so it
  // may start another replay without its new callback being wiped.
  if (auto done = std::move(onEnd_)) {
    onEnd_ = {};
    done();
  }
}
