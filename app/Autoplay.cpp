// Autoplay: the level flow driven level after level by the stored tracks, with a line per level.
#include "app/Autoplay.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/RectTransform.h"  // FloatingJoystick.h uses it inline
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "game/autoplay/LevelRunner.h"
#include "game/autoplay/LevelTrack.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/Player.h"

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

namespace {

const char* KindName(ConditionLevel kind) {
  switch (kind) {
    case ConditionLevel::Rescue: return "Rescue";
    case ConditionLevel::Bonus: return "Bonus";
    default: return "Single";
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

// The boot scene, the main scene and the level flow's first level.
constexpr int kBootFrames = 60 * 60;
// A little time for an ending that comes just after the last input.
constexpr int kTailFrames = 120;

Autoplay::Autoplay(engine::Runtime& runtime, int levels, std::string tracksDir, std::FILE* out, AutoplayStop stop)
    : rt_(runtime),
      levels_(levels),
      tracksDir_(std::move(tracksDir)),
      out_(out),
      stop_(std::move(stop)),
      ending_(std::make_unique<EndingWatch>()) {}

Autoplay::~Autoplay() = default;

bool Autoplay::Finish(int status) {
  status_ = status;
  stage_ = Stage::Done;
  std::fflush(out_);
  return false;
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
      flow_ = rt_.FindObjectOfType<GameManager>();
      if (!flow_ || !LevelAlive(rt_, *flow_)) return true;
      engine::SceneObject* stick = flow_->floatingJoystick.Get();
      if (!stick || !stick->GetComponentInChildren<engine::FloatingJoystick>(true)) {
        std::fprintf(out_, "autoplay: the level flow has no joystick to steer the cat with\n");
        return Finish(2);
      }
      if (levels_ <= 0) return Finish(0);
      // Every level starts on the frame cadence its track was recorded on.
      HoldStick(rt_, 0, 0);
      stage_ = Stage::Align;
      return true;
    }
    case Stage::Align:
      if ((rt_.FrameCount() + 1) % kLevelFrameCadence != 0) {
        rt_.Step();
        return true;
      }
      return StartLevel();
    case Stage::Play:
      return StepPlay();
    case Stage::Tail:
      if (tailFrames_ < kTailFrames && !ending_->ended && !stopped_) {
        rt_.Step();
        stopped_ = stop_.seconds > 0.0 && startTime_ >= 0.0 && rt_.Time() - startTime_ + 1e-9 >= stop_.seconds;
        ++tailFrames_;
        ++frames_;
        return true;
      }
      return EndLevel();
    case Stage::Done:
      return false;
  }
  return false;
}

// Opens the next level (the first one, which the level flow opened at start-up on a frame of its
// own choosing, is opened again) and runs its first frame.
bool Autoplay::StartLevel() {
  ending_->Reset();
  if (level_ == 0) {
    flow_->Clear();
    flow_->LoadLevel(flow_->CurLevel());
  } else {
    flow_->NextLevel();
  }
  ++level_;
  rt_.Step();
  if (startTime_ < 0.0) startTime_ = rt_.Time();
  scene_ = flow_->CacheScene();
  if (!LevelAlive(rt_, *flow_)) {
    std::fprintf(out_, "%-16s did not load\n", scene_.c_str());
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
  rt_.Step();
  stopped_ = stop_.seconds > 0.0 && startTime_ >= 0.0 && rt_.Time() - startTime_ + 1e-9 >= stop_.seconds;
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
  std::fprintf(out_, "%-16s %-6s %-6s %6.1f s  coins %+lld\n", scene_.c_str(), KindName(flow_->ConditionLevel()),
               result, frames_ / 60.0, static_cast<long long>(int64_t{PlayerData::Coin()} - coinsBefore_));
  ++played_;
  if (ending_->won) ++won_;
  if (played_ % kMemorySampleLevels == 0)
    std::fprintf(out_, "autoplay: %d levels, resident memory %.1f MB\n", played_, ResidentMegabytes());
  std::fflush(out_);
  if (!ending_->won) return Finish(1);
  if (played_ >= levels_) return Finish(0);
  HoldStick(rt_, 0, 0);
  stage_ = Stage::Align;
  return Step();
}

}  // namespace app
