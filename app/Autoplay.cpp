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

// Hears how the running level ends, for as long as autoplay runs.
class EndingWatch {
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
  EndingWatch ending;
  // The boot scene, the main scene and the level flow's first level.
  constexpr int kBootFrames = 60 * 60;
  GameManager* flow = nullptr;
  for (int i = 0; i < kBootFrames && !rt.QuitRequested(); ++i) {
    rt.Step();
    flow = rt.FindObjectOfType<GameManager>();
    if (flow && LevelAlive(rt, *flow)) break;
  }
  if (!flow || !LevelAlive(rt, *flow)) {
    std::fprintf(out, "autoplay: the game opened no level within %d frames\n", kBootFrames);
    return 2;
  }
  engine::SceneObject* stick = flow->floatingJoystick.Get();
  if (!stick || !stick->GetComponentInChildren<engine::FloatingJoystick>(true)) {
    std::fprintf(out, "autoplay: the level flow has no joystick to steer the cat with\n");
    return 2;
  }

  double startTime = -1.0;
  bool stopped = false;
  // One frame of play; true once the stop time has come.
  auto step = [&] {
    rt.Step();
    stopped = stop.seconds > 0.0 && startTime >= 0.0 && rt.Time() - startTime + 1e-9 >= stop.seconds;
    return stopped;
  };

  for (int n = 0; n < levels; ++n) {
    // Every level starts on the frame cadence its track was recorded on; the first one, which the
    // level flow opened at start-up on a frame of its own choosing, is opened again.
    HoldStick(rt, 0, 0);
    while ((rt.FrameCount() + 1) % kLevelFrameCadence != 0) rt.Step();
    ending.Reset();
    if (n == 0) {
      flow->Clear();
      flow->LoadLevel(flow->CurLevel());
    } else {
      flow->NextLevel();
    }
    rt.Step();
    if (startTime < 0.0) startTime = rt.Time();
    const std::string scene = flow->CacheScene();
    if (!LevelAlive(rt, *flow)) {
      std::fprintf(out, "%-16s did not load\n", scene.c_str());
      return 1;
    }
    std::string error;
    const std::optional<LevelTrack> track =
        LevelTrack::Load((std::filesystem::path(tracksDir) / LevelTrack::FileName(scene)).string(), &error);
    if (!track) {
      std::fprintf(out, "%-16s has no track: %s\n", scene.c_str(), error.c_str());
      return 1;
    }
    const int coinsBefore = PlayerData::Coin();
    int frames = 0;
    for (const LevelTrackSegment& seg : track->segments) {
      for (int i = 0; i < seg.frames && !ending.ended && !stopped; ++i, ++frames) {
        HoldStick(rt, seg.horizontal, seg.vertical);
        step();
      }
      if (ending.ended || stopped) break;
    }
    // A little time for an ending that comes just after the last input.
    HoldStick(rt, 0, 0);
    for (int i = 0; i < 120 && !ending.ended && !stopped; ++i, ++frames) step();
    if (stopped) {
      std::fprintf(out, "%-16s %-6s stopped at %.2f s of play, %.2f s into the level\n", scene.c_str(),
                   KindName(flow->ConditionLevel()), rt.Time() - startTime, frames / 60.0);
      std::fflush(out);
      return !stop.atStop || stop.atStop() ? 0 : 1;
    }
    const char* result = !ending.ended ? "no end" : ending.won ? "won" : "lost";
    std::fprintf(out, "%-16s %-6s %-6s %6.1f s  coins %+lld\n", scene.c_str(), KindName(flow->ConditionLevel()), result,
                 frames / 60.0, static_cast<long long>(int64_t{PlayerData::Coin()} - coinsBefore));
    if ((n + 1) % kMemorySampleLevels == 0)
      std::fprintf(out, "autoplay: %d levels, resident memory %.1f MB\n", n + 1, ResidentMegabytes());
    std::fflush(out);
    if (!ending.won) return 1;
  }
  return 0;
}

}  // namespace app
