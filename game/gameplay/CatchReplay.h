// CatchReplay: shows a lost level's last seconds again, as they were drawn: the officer that
// caught the cat with its cone drawn strong, its line of sight to what it saw, and the place of the
// catch marked.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/CatchRecorder.h"

namespace engine {
class LineRenderer;
class SceneObject;
class Transform;
}  // namespace engine
class FieldOfView;
class FollowCamera;

// On the level camera's object. After every frame that is drawn (a window is open) it keeps the
// frame in its recorder; a run without a window keeps nothing and takes no memory for it. When a
// level is lost the ring stops at the loss; Play() then shows its last `seconds` at `speed`, posing
// the level's own objects and the camera while the level's time stands still, holds the moment of
// the catch a little, and puts everything back as it was when it ends (by itself, or by Stop()).
class CatchReplay : public engine::Component {
 public:
  static constexpr float kSeconds = 4.0f;
  static constexpr float kSpeed = 0.5f;
  static constexpr float kHold = 1.2f;  // real seconds the catch stays shown at the end

  // The replay of the scenes loaded in `runtime`, or nullptr.
  static CatchReplay* Find(engine::Runtime& runtime);
  // Records with no window too (tests; the game records only what it draws).
  static void SetRecordingForced(bool forced) { forced_ = forced; }

  void Awake() override;
  void OnDestroy() override;

  // A lost level with frames to show, and nothing playing.
  bool CanPlay() const;
  bool Playing() const { return playing_; }
  // Starts the replay; `onEnd` runs once when it ends. False when there is nothing to show.
  bool Play(std::function<void()> onEnd = {});
  void Stop();
  // The replay's clock in level time, and where it ends (the loss).
  double Clock() const { return clock_; }
  double LossTime() const { return lossTime_; }
  const CatchRecorder& Recorder() const { return recorder_; }
  // The officer that caught the cat (nullptr: a shock or a shot), and the thing it saw.
  engine::Transform* Catcher() const;

 private:
  void AfterFrame();
  void Record();
  void NoteLoss(const Vantrel::EventKey::ShowResult& result);
  void StartLevel(engine::Transform& cat);
  void Show(double time);
  void Restore();
  bool Recording() const;

  static inline bool forced_ = false;

  CatchRecorder recorder_;
  int phaseHandler_ = -1;
  bool listening_ = false;
  engine::Ref<engine::Transform> cat_;
  std::array<engine::Ref<engine::Transform>, CatchRecorder::kMaxActors> actors_{};
  std::array<engine::Ref<FieldOfView>, CatchRecorder::kMaxActors> cones_{};
  int actorCount_ = 0;
  bool lossDue_ = false;  // the loss happened this frame: keep it, then stop
  bool lost_ = false;
  double lossTime_ = 0.0;
  int catcher_ = -1;    // actor index of the officer that caught
  int seenActor_ = -1;  // what it saw: an actor (a pet), or -1 for the cat
  bool seenSomething_ = false;

  // Playing.
  bool playing_ = false;
  double clock_ = 0.0;
  double from_ = 0.0;
  float held_ = 0.0f;
  float savedTimeScale_ = 1.0f;
  bool followWasEnabled_ = false;
  engine::Ref<FollowCamera> follow_;
  CatchRecorder::Pose savedCamera_, savedCat_;
  std::array<CatchRecorder::Pose, CatchRecorder::kMaxActors> savedActors_{};
  engine::Ref<engine::SceneObject> overlay_;
  engine::Ref<engine::LineRenderer> sight_;
  engine::Ref<engine::LineRenderer> mark_;
  std::vector<engine::Vec3> scratch_;
  std::function<void()> onEnd_;
};
