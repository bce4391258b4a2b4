// SoundManagerTest: which sources each operation starts, the sound switch gate, no restart of the
// theme, restarts of one-shots, the electric loop by activation, and the random shock clip.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/store/MemoryStore.h"
#include "game/data/PlayerData.h"
#include "game/flow/SoundManager.h"

namespace {

using engine::AudioSource;

// Runs a SoundManager over silent clips and reads back which sources are playing after an
// operation. Build wires one named source to each field of the manager and records it in the
// sources map, so the tests can compare names instead of components. The manager starts its theme
// on the first frame if the sound switch in PlayerData allows it, so tests of single operations
// step a frame and then call StopAll for a silent start.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerData::SetStore(&store);
    runtime = std::make_unique<engine::Runtime>();
  }
  // Destroying the runtime first lets the manager and its sources go while PlayerData still has a
  // store to read from.
  void TearDown() override {
    runtime.reset();
    PlayerData::SetStore(nullptr);
  }

  // The main scene's sound manager: one child source per sound, the electric loop on an inactive
  // child that plays whenever it is switched on.
  void Build() {
    engine::SceneObject& root = runtime->CreateObject("SoundManager");
    sound = root.AddComponent<SoundManager>();
    // Fills the manager's field and the map with the same source, so a field wired to the wrong
    // name would show up as a wrong entry in Playing.
    auto add = [&](const char* name, engine::Ref<AudioSource>& field, bool loop = false) {
      engine::SceneObject& o = runtime->CreateObject(name, root.GetTransform());
      AudioSource* s = o.AddComponent<AudioSource>();
      // Five seconds is long enough for a one-shot to be still playing when the test looks, so a
      // finished clip isn't mistaken for one that never started.
      s->SetClip(engine::AudioClip::Silence(name, 5.0));
      s->SetLoop(loop);
      field = s;
      sources[name] = s;
    };
    add("theme", sound->themeSound, true);
    add("button", sound->buttonSound);
    add("step", sound->catStepSound);
    add("door", sound->doorSound);
    add("shock", sound->ElectricShock);
    add("food", sound->catFood);
    add("meowBad", sound->meowBad);
    add("meowCorious", sound->meowCorious);
    add("lose", sound->loseSound);
    add("win1", sound->win1Sound);
    add("win2", sound->win2Sound);
    add("tele", sound->teleSound);
    add("coin", sound->coinSound);
    add("chest", sound->chestSound);
    add("rocket", sound->exploRocket);
    engine::SceneObject& loop = runtime->CreateObject("electricLoop", root.GetTransform());
    // Switched off before the source is added. On an active object the source could wake before
    // its clip and play-on-awake setting are in place.
    loop.SetActive(false);
    AudioSource* hum = loop.AddComponent<AudioSource>();
    hum->SetClip(engine::AudioClip::Silence("hum", 5.0));
    hum->SetLoop(true);
    hum->SetPlayOnAwake(true);
    sound->ElectricLoop = hum;
    sources["electricLoop"] = hum;
    // None of these shares a name with the clip "shock" that the source starts with, so a call
    // that fails to swap the clip can be told apart.
    for (const char* clip : {"shock1", "shock2", "shock3"})
      sound->ElectricShockClips.push_back(engine::AudioClip::Silence(clip, 1.0));
  }

  // Walks a std::map, so names come out in alphabetical order. Expected lists must be written in
  // that order too, such as electricLoop before theme.
  std::vector<std::string> Playing() {
    std::vector<std::string> names;
    for (auto& [name, source] : sources)
      if (source->IsPlaying()) names.push_back(name);
    return names;
  }

  void StopAll() {
    for (auto& [name, source] : sources) source->Stop();
    // Stopping the hum leaves its object active, and activating an active object wouldn't start it
    // again. Switching the child off lets the next PlayElectricLoop work by activation.
    sound->StopElectricLoop();
  }

  engine::LogCapture log;
  engine::MemoryStore store;
  std::unique_ptr<engine::Runtime> runtime;
  SoundManager* sound = nullptr;
  std::map<std::string, AudioSource*> sources;
};

struct Operation {
  const char* name;
  void (SoundManager::*play)();
  std::vector<std::string> starts;
};

// Holds the operations that must stay silent while the switch is off. StopThemeSound and
// StopElectricLoop are absent because they have to work in either state. PlayWin starts two
// sources at once, while PlayPet shares only the first of them.
const std::vector<Operation> kGated = {
    {"PlayThemeSound", &SoundManager::PlayThemeSound, {"theme"}},
    {"PlayButtonSound", &SoundManager::PlayButtonSound, {"button"}},
    {"PlayCatStepSound", &SoundManager::PlayCatStepSound, {"step"}},
    {"PlayDoorSound", &SoundManager::PlayDoorSound, {"door"}},
    {"PlayElectricShock", &SoundManager::PlayElectricShock, {"shock"}},
    {"PlayElectricLoop", &SoundManager::PlayElectricLoop, {"electricLoop"}},
    {"PlayCatFood", &SoundManager::PlayCatFood, {"food"}},
    {"PlayCatBad", &SoundManager::PlayCatBad, {"meowBad"}},
    {"PlayCatCorious", &SoundManager::PlayCatCorious, {"meowCorious"}},
    {"PlayLose", &SoundManager::PlayLose, {"lose"}},
    {"PlayWin", &SoundManager::PlayWin, {"win1", "win2"}},
    {"PlayPet", &SoundManager::PlayPet, {"win1"}},
    {"PlayTeleport", &SoundManager::PlayTeleport, {"tele"}},
    {"PlayCoin", &SoundManager::PlayCoin, {"coin"}},
    {"PlayChest", &SoundManager::PlayChest, {"chest"}},
    {"PlayExploreRocket", &SoundManager::PlayExploreRocket, {"rocket"}},
};

TEST_F(SoundManagerTest, EachOperationStartsItsOwnSources) {
  Build();
  runtime->StepFrames(1);
  // The first frame has started the theme, which would otherwise appear beside the expected names
  // of the first operations.
  StopAll();
  for (const Operation& op : kGated) {
    SCOPED_TRACE(op.name);
    std::invoke(op.play, *sound);
    EXPECT_EQ(Playing(), op.starts);
    StopAll();
  }
}

TEST_F(SoundManagerTest, WithTheSwitchOffNothingStartsButStopsStillStop) {
  Build();
  runtime->StepFrames(1);
  sound->PlayElectricLoop();
  // Fatal because the stops below would prove nothing if neither loop were running. The theme is
  // here without a call, started by the manager itself.
  ASSERT_EQ(Playing(), (std::vector<std::string>{"electricLoop", "theme"}));

  PlayerData::SetIsTheme(false);
  // Called after the switch is off, so a gate placed on the stop operations as well would leave
  // both loops running and fail the next check.
  sound->StopThemeSound();
  sound->StopElectricLoop();
  EXPECT_TRUE(Playing().empty());
  // Silence alone isn't enough: the child must be inactive, or a later activation couldn't restart
  // the loop.
  EXPECT_FALSE(sound->ElectricLoop->Owner().ActiveSelf());
  for (const Operation& op : kGated) {
    SCOPED_TRACE(op.name);
    std::invoke(op.play, *sound);
    EXPECT_TRUE(Playing().empty());
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(SoundManagerTest, TheMusicStartsWithTheManagerOnlyWhenTheSwitchIsOn) {
  // Has to come before the first frame, as that is when the manager reads the switch and decides
  // about the theme.
  PlayerData::SetIsTheme(false);
  Build();
  runtime->StepFrames(1);
  EXPECT_TRUE(Playing().empty());

  runtime.reset();
  // The map holds plain pointers into the runtime just destroyed, so they are dropped before Build
  // records new ones. The store lives on, which is why the switch has to be set again for the
  // second half.
  sources.clear();
  runtime = std::make_unique<engine::Runtime>();
  PlayerData::SetIsTheme(true);
  Build();
  runtime->StepFrames(1);
  EXPECT_EQ(Playing(), std::vector<std::string>{"theme"});
}

TEST_F(SoundManagerTest, TheThemeIsNotRestartedButOneShotsAre) {
  Build();
  runtime->StepFrames(1);
  sound->PlayButtonSound();
  // Moves both playback positions away from zero; without that, a restart couldn't be told from a
  // source left alone.
  runtime->StepFrames(30);
  const double themeTime = sources["theme"]->Time();
  const double buttonTime = sources["button"]->Time();
  ASSERT_GT(themeTime, 0.0);
  ASSERT_GT(buttonTime, 0.0);
  sound->PlayThemeSound();
  sound->PlayButtonSound();
  // No frame runs between the two readings, so the position must match exactly. The button's
  // position drops instead, because its source is started over while still playing.
  EXPECT_EQ(sources["theme"]->Time(), themeTime);
  EXPECT_LT(sources["button"]->Time(), buttonTime);
  EXPECT_TRUE(sources["button"]->IsPlaying());
}

TEST_F(SoundManagerTest, TheShockClipIsPickedUniformly) {
  Build();
  runtime->StepFrames(1);
  std::map<std::string, int> picks;
  for (int i = 0; i < 3000; ++i) {
    // Called again without a stop in between, so a new clip has to be picked even while the last
    // one plays.
    sound->PlayElectricShock();
    ++picks[sources["shock"]->Clip()->Name()];
  }
  ASSERT_EQ(picks.size(), 3u);
  for (auto& [clip, count] : picks) {
    SCOPED_TRACE(clip);
    // 3000 calls over three clips give 1000 each with a standard deviation of about 26. The limits
    // lie more than four deviations away, wide enough for chance but too narrow for a clip
    // favoured by a few percent more than that.
    EXPECT_GT(count, 880);
    EXPECT_LT(count, 1120);
  }
}

TEST_F(SoundManagerTest, AManagerMadeOnDemandHasNothingToPlay) {
  // Build is left out, so Instance has to create the manager itself, with no sources assigned and
  // no shock clips. The operations must cope with both, including the random pick from an empty
  // list.
  SoundManager& made = SoundManager::Instance().Checked();
  runtime->StepFrames(1);
  for (const Operation& op : kGated) std::invoke(op.play, made);
  made.StopThemeSound();
  made.StopElectricLoop();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // The warning belongs to the creation on demand; the operations that follow must log no error.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not found! Create empty instance"));
}

}  // namespace
