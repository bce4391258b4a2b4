// The mixer's two groups: each group's volume scales what its voices put into the mix, also while
// they play, and leaves the other group alone; a source's group comes from code or its file field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneFile.h"

using namespace engine;

namespace {

// A one-second mono WAV at a constant level.
std::shared_ptr<AudioClip> ConstantClip(const std::filesystem::path& file, int16_t level) {
  constexpr uint32_t kRate = 22050, kFrames = 22050;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + kFrames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(kFrames * 2);
  for (uint32_t i = 0; i < kFrames; ++i) u16(static_cast<uint16_t>(level));
  out.close();
  return AudioClip::Load(file.string());
}

class AudioGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tiptoe-groups-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    clip_ = ConstantClip(dir_ / "level.wav", 8000);
    ASSERT_FALSE(clip_->Empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The first left sample of the next mixed block.
  float Level() {
    std::vector<float> out(2 * 16);
    runtime.GetService<AudioMixer>().Mix(out.data(), 16);
    return out[0];
  }
  std::filesystem::path dir_;
  std::shared_ptr<AudioClip> clip_;
  Runtime runtime;
};

TEST_F(AudioGroupTest, EachGroupScalesOnlyItsOwnVoicesEvenWhilePlaying) {
  auto& mixer = runtime.GetService<AudioMixer>();
  const AudioMixer::VoiceId music = mixer.Play(clip_, 1.0f, true, AudioGroup::Music);
  const float full = Level();
  ASSERT_GT(full, 0.1f);

  struct Case {
    float musicVolume, effectsVolume, expected;  // as a share of the music voice alone at full volume
  };
  const Case cases[] = {{1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.0f}, {0.3f, 0.2f, 0.3f}};
  for (const Case& c : cases) {
    mixer.SetGroupVolume(AudioGroup::Music, c.musicVolume);
    mixer.SetGroupVolume(AudioGroup::Effects, c.effectsVolume);
    EXPECT_NEAR(Level(), full * c.expected, 1e-4f) << c.musicVolume << " / " << c.effectsVolume;
    EXPECT_NEAR(mixer.EffectiveVolume(music), c.expected, 1e-6f);
  }

  // An effect beside it is heard at the effects volume only.
  mixer.SetGroupVolume(AudioGroup::Music, 0.0f);
  mixer.SetGroupVolume(AudioGroup::Effects, 0.25f);
  const AudioMixer::VoiceId effect = mixer.Play(clip_, 1.0f, false);
  EXPECT_NEAR(Level(), full * 0.25f, 1e-4f);
  EXPECT_NEAR(mixer.EffectiveVolume(effect), 0.25f, 1e-6f);
  // Volumes are kept within 0 to 1.
  mixer.SetGroupVolume(AudioGroup::Effects, 7.0f);
  EXPECT_EQ(mixer.GroupVolume(AudioGroup::Effects), 1.0f);
  mixer.SetGroupVolume(AudioGroup::Effects, -1.0f);
  EXPECT_EQ(mixer.GroupVolume(AudioGroup::Effects), 0.0f);
}

TEST_F(AudioGroupTest, ASourcesGroupComesFromCodeOrItsFileAndFollowsItsVoice) {
  RegisterAudioComponents();
  runtime.SetActiveScene(runtime.CreateScene("Main"));
  auto& mixer = runtime.GetService<AudioMixer>();
  mixer.SetGroupVolume(AudioGroup::Music, 0.5f);
  mixer.SetGroupVolume(AudioGroup::Effects, 0.1f);

  AudioSource* source = runtime.CreateObject("Theme").AddComponent<AudioSource>();
  source->SetClip(clip_);
  source->SetVolume(0.6f);
  source->Play();
  EXPECT_NEAR(source->HeardVolume(), 0.06f, 1e-6f);  // effects unless told otherwise
  source->SetGroup(AudioGroup::Music);               // a playing voice moves with it
  EXPECT_NEAR(source->HeardVolume(), 0.3f, 1e-6f);

  const nlohmann::json scene = {
      {"objects",
       {{{"id", 1}, {"name", "Loaded"}, {"components", {{{"type", "AudioSource"}, {"group", "Music"}}}}},
        {{"id", 2}, {"name", "Bad"}, {"components", {{{"type", "AudioSource"}, {"group", "Loud"}}}}}}}};
  Scene& s = runtime.CreateScene("Groups");
  EXPECT_FALSE(SceneFile::LoadScene(runtime, s, scene, "groups.json")) << "an unknown group is an error";
  const nlohmann::json good = {
      {"objects",
       {{{"id", 1}, {"name", "Loaded"}, {"components", {{{"type", "AudioSource"}, {"group", "Music"}}}}}}}};
  Scene& s2 = runtime.CreateScene("Groups2");
  ASSERT_TRUE(SceneFile::LoadScene(runtime, s2, good, "groups.json"));
  SceneObject* loaded = runtime.FindObject("Loaded");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetComponent<AudioSource>()->Group(), AudioGroup::Music);
}

}  // namespace
