// Autoplay: the level flow driven level after level by the stored tracks, with a line per level.
#include "app/Autoplay.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RectTransform.h"  // FloatingJoystick.h uses it inline
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "game/autoplay/LevelRunner.h"
#include "game/autoplay/LevelTrack.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/Player.h"
#include "game/ui/ingame/HUDSystem.h"
#include "game/ui/result/ResultPanel.h"
#include "game/ui/rewards/BoxRewardPanel.h"
#include "game/ui/rewards/GiftPetReward.h"
#include "game/ui/rewards/ItemReward.h"
#include "game/ui/widgets/ButtonBase.h"

namespace app {

namespace {

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

}  // namespace

// Hears how the running level ends, for as long as autoplay runs.
class Autoplay::EndingWatch {
 public:
  EndingWatch() {
    auto& events = EventDispatcher::Instance();
    events.RegisterListener<EventKey::EndGame>(this, [this](const EventKey::EndGame& e) { End(e.isWin); });
    events.RegisterListener<EventKey::PlayerElectrized>(this, [this] { End(false); });
    events.RegisterListener<EventKey::PetRescueElectrized>(this, [this] { End(false); });
  }
  ~EndingWatch() {
    auto& events = EventDispatcher::Instance();
    const void* token = this;
    events.RemoveListener<EventKey::EndGame>(token);
    events.RemoveListener<EventKey::PlayerElectrized>(token);
    events.RemoveListener<EventKey::PetRescueElectrized>(token);
  }
  EndingWatch(const EndingWatch&) = delete;
  EndingWatch& operator=(const EndingWatch&) = delete;

  void Reset() { ended = won = false; }
  bool ended = false, won = false;

 private:
  void End(bool isWin) {
    if (ended) return;
    ended = true;
    won = isWin;
  }
};

// Watches the scenes that load: holds the level flow back before its start (so that autoplay, not
// the start-up's own timing, chooses the frame its first level opens on) and counts the levels it
// opens, with the frame count after the frame that opened the last one.
class Autoplay::SceneWatch {
 public:
  explicit SceneWatch(engine::Runtime& rt) : rt_(rt) {
    id_ = rt.AddSceneLoadedListener([this](engine::Scene& scene) { Loaded(scene); });
  }
  ~SceneWatch() { rt_.RemoveSceneLoadedListener(id_); }
  SceneWatch(const SceneWatch&) = delete;
  SceneWatch& operator=(const SceneWatch&) = delete;

  GameManager* flow = nullptr;
  int levelLoads = 0;
  int64_t loadFrame = -1;  // the frame count of the frame that opened the last level

 private:
  void Loaded(engine::Scene& scene) {
    if (!flow) {
      // Found as its scene comes to life, before any start hook: disabled, it opens no level yet.
      flow = rt_.FindObjectOfType<GameManager>();
      if (flow) flow->SetEnabled(false);
      return;
    }
    if (scene.Name() == flow->CacheScene()) {
      ++levelLoads;
      loadFrame = static_cast<int64_t>(rt_.FrameCount());
    }
  }
  engine::Runtime& rt_;
  int id_ = 0;
};

namespace {

const char* KindName(ConditionLevel kind) {
  switch (kind) {
    case ConditionLevel::Rescue:
      return "Rescue";
    case ConditionLevel::Bonus:
      return "Bonus";
    default:
      return "Single";
  }
}

// How often a long run reports its resident memory (scripts/soak reads the lines).
constexpr int kMemorySampleLevels = 50;

// The process's resident memory, from /proc (0 where there is none).
double ResidentMegabytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0.0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  if (read != 2) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool LevelAlive(engine::Runtime& rt, const GameManager& flow) {
  return flow.IsSpawnLevel() && rt.GetSceneByName(flow.CacheScene()) && rt.FindObjectOfType<Player>();
}

void HoldStick(engine::Runtime& rt, float horizontal, float vertical) {
  rt.GetService<engine::Input>().InjectGamepadStick({horizontal, vertical});
}

// A button the player could press now: shown, taking taps, and the first thing a tap at its
// centre reaches (not under a lock or another screen).
bool Pressable(engine::Runtime& rt, const engine::Ref<ButtonBase>& button) {
  const ButtonBase* b = button.Get();
  if (!b || !b->Owner().ActiveInHierarchy() || !b->Enabled() || !b->interactable) return false;
  auto* rect = b->Owner().GetComponent<engine::RectTransform>();
  if (!rect) return false;
  engine::GuiSystem& gui = rt.GetService<engine::GuiSystem>();
  gui.UpdateLayout();
  const engine::GuiHit hit = gui.Raycast(rect->ScreenRect().Center());
  if (!hit || !hit.interactable) return false;
  for (const engine::Transform* t = &hit.graphic->GetTransform(); t; t = t->Parent())
    if (&t->Owner() == &b->Owner()) return true;
  return false;
}

// A press and release at the centre of a widget, as a finger gives them (they reach whatever is on
// top there, on the next frame).
void TapAt(engine::Runtime& rt, const engine::SceneObject& widget) {
  auto* rect = widget.GetComponent<engine::RectTransform>();
  if (!rect) return;
  rt.GetService<engine::GuiSystem>().UpdateLayout();
  const engine::Vec2 p = rect->ScreenRect().Center();
  auto& input = rt.GetService<engine::Input>();
  input.InjectPointer(engine::Input::PointerAction::Down, p);
  input.InjectPointer(engine::Input::PointerAction::Up, p);
}

// What a player does on the screens between two levels, one step at a time: on the result screen
// the next-level button (only when `nextNow`: the caller times it), on the gift pet "not now", on
// the box reward a closed chest while keys are left and then "no, thanks"; anything else in front
// (a new-pet popup, a prompt) the back key. True when the next-level button was pressed.
bool PressOn(engine::Runtime& rt, bool nextNow, int& framesSinceAction) {
  HUDSystem* hud = HUDSystem::Instance();
  Panel* front = hud ? hud->FrontPanel() : nullptr;
  if (!front) return false;
  if (auto* result = dynamic_cast<ResultPanel*>(front)) {
    if (result->hasDoneAction || !Pressable(rt, result->buttonNextLV)) return false;
    if (!nextNow) return false;
    TapAt(rt, result->buttonNextLV->Owner());
    return true;
  }
  framesSinceAction += 1;
  if (auto* gift = dynamic_cast<GiftPetReward*>(front)) {
    if (Pressable(rt, gift->buttonX) && framesSinceAction > 30) {
      TapAt(rt, gift->buttonX->Owner());
      framesSinceAction = 0;
    }
    return false;
  }
  if (auto* box = dynamic_cast<BoxRewardPanel*>(front)) {
    if (framesSinceAction <= 30) return false;
    framesSinceAction = 0;
    if (box->countKeys > 0 && box->FlightsUnderWay() == 0) {
      for (const engine::Ref<ItemReward>& item : box->listItems)
        if (item && !item->hasOpen && !item->isOpening && Pressable(rt, item->btn)) {
          TapAt(rt, item->btn->Owner());
          return false;
        }
    }
    if (Pressable(rt, box->buttonLoseIt)) TapAt(rt, box->buttonLoseIt->Owner());
    return false;
  }
  if (framesSinceAction > 60) {
    rt.GetService<engine::Input>().InjectKey(engine::KeyCode::Escape, true);
    framesSinceAction = 0;
  } else if (framesSinceAction == 2) {
    rt.GetService<engine::Input>().InjectKey(engine::KeyCode::Escape, false);
  }
  return false;
}

}  // namespace

std::string DefaultTracksDir(const std::string& assetsDir) {
  return (std::filesystem::path(assetsDir).parent_path() / "content" / "levels").string();
}

int RunAutoplay(engine::Runtime& rt, int levels, const std::string& tracksDir, std::FILE* out,
                const AutoplayStop& stop) {
  Autoplay run(rt, levels, tracksDir, out, stop);
  while (run.Step()) {
  }
  return run.Status();
}

// The boot scene and the main scene, whose level flow is held before it opens its first level.
constexpr int kBootFrames = 60 * 60;
// A little time for an ending that comes just after the last input.
constexpr int kTailFrames = 120;
// The longest way from a win to the next level through the screens between (result, gift pet,
// box reward) before the run gives up.
constexpr int kBetweenLevelsFrames = 120 * 60;

Autoplay::Autoplay(engine::Runtime& runtime, int levels, std::string tracksDir, std::FILE* out,
                   AutoplayStop stop)
    : rt_(runtime),
      levels_(levels),
      tracksDir_(std::move(tracksDir)),
      out_(out),
      stop_(std::move(stop)),
      ending_(std::make_unique<EndingWatch>()),
      scenes_(std::make_unique<SceneWatch>(runtime)),
      // The result screen's delay at the frame rate and one frame for the level to load; measured
      // again at each level, so a changed delay is followed.
      tapToLoad_(static_cast<int64_t>(ResultPanel::kNextLevelDelay * 60.0f + 0.5f) + 1) {}

Autoplay::~Autoplay() = default;

bool Autoplay::Finish(int status) {
  // A level flow still held (a run that ended before its first level) is let go.
  if (flow_ && !flow_->Enabled()) flow_->SetEnabled(true);
  status_ = status;
  stage_ = Stage::Done;
  std::fflush(out_);
  return false;
}

bool Autoplay::StepFrame() {
  rt_.Step();
  stopped_ = stop_.seconds > 0.0 && startTime_ >= 0.0 && rt_.Time() - startTime_ + 1e-9 >= stop_.seconds;
  return stopped_;
}

// Each call runs exactly one frame of the runtime (or none, once the run has ended), in the order
// a plain loop over the levels would: the stages only remember where that loop stands.
bool Autoplay::Step() {
  switch (stage_) {
    case Stage::Boot: {
      if (bootFrames_ >= kBootFrames || rt_.QuitRequested()) {
        std::fprintf(out_, "autoplay: the game opened no level within %d frames\n", kBootFrames);
        return Finish(2);
      }
      rt_.Step();
      ++bootFrames_;
      flow_ = scenes_->flow;
      if (!flow_) return true;
      engine::SceneObject* stick = flow_->floatingJoystick.Get();
      if (!stick || !stick->GetComponentInChildren<engine::FloatingJoystick>(true)) {
        std::fprintf(out_, "autoplay: the level flow has no joystick to steer the cat with\n");
        return Finish(2);
      }
      if (levels_ <= 0) return Finish(0);
      HoldStick(rt_, 0, 0);
      stage_ = Stage::Align;
      return true;
    }
    case Stage::Align:
      // The level flow starts one frame before the level's frame on the cadence: its start asks
      // for the first level, which comes to life on the next frame. It opens it once.
      if ((rt_.FrameCount() + 2) % kLevelFrameCadence != 0) {
        rt_.Step();
        return true;
      }
      flow_->SetEnabled(true);
      rt_.Step();
      stage_ = Stage::OpenFirst;
      return true;
    case Stage::OpenFirst:
      rt_.Step();
      startTime_ = rt_.Time();
      return BeginLevel();
    case Stage::Play:
      return StepPlay();
    case Stage::Tail:
      if (tailFrames_ < kTailFrames && !ending_->ended && !stopped_) {
        StepFrame();
        ++tailFrames_;
        ++frames_;
        return true;
      }
      return EndLevel();
    case Stage::Between:
      return StepBetween();
    case Stage::Done:
      return false;
  }
  return false;
}

// The level the flow has just opened: it must be alive, on the cadence, and have its track.
bool Autoplay::BeginLevel() {
  ending_->Reset();
  ++level_;
  scene_ = flow_->CacheScene();
  if (!LevelAlive(rt_, *flow_)) {
    std::fprintf(out_, "%-16s did not load\n", scene_.c_str());
    return Finish(1);
  }
  // The tracks were recorded on levels started on the cadence; one started elsewhere sees other
  // physics and could be lost for no fault of the level.
  if (scenes_->loadFrame < 0 || scenes_->loadFrame % kLevelFrameCadence != 0) {
    std::fprintf(out_, "%-16s opened off the frame cadence (frame %lld)\n", scene_.c_str(),
                 static_cast<long long>(scenes_->loadFrame));
    return Finish(1);
  }
  std::string error;
  std::optional<LevelTrack> track =
      LevelTrack::Load((std::filesystem::path(tracksDir_) / LevelTrack::FileName(scene_)).string(), &error);
  if (!track) {
    std::fprintf(out_, "%-16s has no track: %s\n", scene_.c_str(), error.c_str());
    return Finish(1);
  }
  track_ = std::make_unique<LevelTrack>(std::move(*track));
  coinsBefore_ = PlayerData::Coin();
  frames_ = 0;
  segment_ = 0;
  segmentFrame_ = 0;
  stage_ = Stage::Play;
  return true;
}

bool Autoplay::StepPlay() {
  const std::vector<LevelTrackSegment>& segments = track_->segments;
  while (segment_ < segments.size() && segmentFrame_ >= segments[segment_].frames) {
    ++segment_;
    segmentFrame_ = 0;
  }
  if (ending_->ended || stopped_ || segment_ >= segments.size()) {
    HoldStick(rt_, 0, 0);
    tailFrames_ = 0;
    stage_ = Stage::Tail;
    return Step();
  }
  const LevelTrackSegment& seg = segments[segment_];
  HoldStick(rt_, seg.horizontal, seg.vertical);
  StepFrame();
  ++segmentFrame_;
  ++frames_;
  return true;
}

bool Autoplay::EndLevel() {
  if (stopped_) {
    std::fprintf(out_, "%-16s %-6s stopped at %.2f s of play, %.2f s into the level\n", scene_.c_str(),
                 KindName(flow_->ConditionLevel()), rt_.Time() - startTime_, frames_ / 60.0);
    return Finish(!stop_.atStop || stop_.atStop() ? 0 : 1);
  }
  const char* result = !ending_->ended ? "no end" : ending_->won ? "won" : "lost";
  std::fprintf(out_, "%-16s %-6s %-6s %6.1f s  coins %+lld\n", scene_.c_str(),
               KindName(flow_->ConditionLevel()), result, frames_ / 60.0,
               static_cast<long long>(int64_t{PlayerData::Coin()} - coinsBefore_));
  ++played_;
  if (ending_->won) ++won_;
  if (played_ % kMemorySampleLevels == 0)
    std::fprintf(out_, "autoplay: %d levels, resident memory %.1f MB\n", played_, ResidentMegabytes());
  std::fflush(out_);
  if (!ending_->won) return Finish(1);
  if (played_ >= levels_) {
    // Every level was played before the stop time: the picture asked for is the last frame, and
    // the run says so rather than ending with no picture and no word.
    if (stop_.seconds > 0.0 && stop_.atStop) {
      std::fprintf(
          out_,
          "autoplay: the levels ended at %.2f s of play, before the %.2f s asked for; stopping on the "
          "last frame\n",
          rt_.Time() - startTime_, stop_.seconds);
      return Finish(stop_.atStop() ? 0 : 1);
    }
    return Finish(0);
  }
  HoldStick(rt_, 0, 0);
  loadsBefore_ = scenes_->levelLoads;
  betweenFrames_ = 0;
  framesSinceAction_ = 0;
  tapFrame_ = -1;
  stage_ = Stage::Between;
  return Step();
}

// On through the screens after a win, as a player goes: the result screen's own button (which
// counts toward the interstitials and pays its coins), the gift pet, the box reward. The button is
// pressed on the frame that makes the next level open on the cadence.
bool Autoplay::StepBetween() {
  if (betweenFrames_++ >= kBetweenLevelsFrames) {
    std::fprintf(out_, "autoplay: no next level within %d frames of the last win\n", kBetweenLevelsFrames);
    return Finish(1);
  }
  const int64_t frame = static_cast<int64_t>(rt_.FrameCount());
  const bool nextNow = (frame + tapToLoad_) % kLevelFrameCadence == 0;
  if (PressOn(rt_, nextNow, framesSinceAction_)) tapFrame_ = frame;
  StepFrame();
  if (scenes_->levelLoads != loadsBefore_) {
    if (tapFrame_ >= 0) tapToLoad_ = scenes_->loadFrame - tapFrame_;
    return BeginLevel();
  }
  if (stopped_) {
    std::fprintf(out_, "autoplay: stopped at %.2f s of play, between levels\n", rt_.Time() - startTime_);
    return Finish(!stop_.atStop || stop_.atStop() ? 0 : 1);
  }
  return true;
}

}  // namespace app
