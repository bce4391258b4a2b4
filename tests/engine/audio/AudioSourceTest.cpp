// Audio on the silent device (headless): clips play for exactly their length on the unscaled
// clock, loops keep going, sources follow their object's activation, missing files play nothing.
// Also WAV loading and conversion, the mix itself, file fields, and a real (dummy-driver) device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Writes a 16-bit PCM WAV of a constant level.
void WriteWav(const std::string& file, int rate, int channels, double seconds, int16_t level = 8000) {
  // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands a hair under a
  // whole number does not lose one: 0.1 s at 44100 Hz gives 4410 frames.
  const uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5);
  const uint32_t dataBytes = frames * channels * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // A RIFF size leaves out the file's first 8 bytes, so 36 bytes of header count along with the
  // samples. The half-second mono file has 11025 frames, which makes 22050 data bytes and a size
  // of 22086.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (uint32_t i = 0; i < frames * channels; ++i) u16(static_cast<uint16_t>(level));
}

// Each test gets a fresh directory of small sound files and a runtime that looks for its assets
// there. The runtime keeps its default frame length, which the tests count on as 1/60 s.
class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("tiptoe-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Sounds");
    WriteWav((dir_ / "Sounds/half.wav").string(), 22050, 1, 0.5);
    WriteWav((dir_ / "Sounds/tenth.wav").string(), 44100, 2, 0.1);
    // The right tag comes first, so the loader has to notice the damage further on. The temporary
    // stream closes the file at the end of this statement.
    std::ofstream(dir_ / "Sounds/broken.wav") << "RIFF not really";
    RuntimeOptions o;
    o.assetsDir = dir_.string();
    rt_ = std::make_unique<Runtime>(o);
  }
  void TearDown() override {
    rt_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Makes a new object on each call, so two calls with one path give two sources. A null clip
  // leaves the source without one, and a null parent makes a root object. The warning about a
  // disabled source is recognised by the object name set here.
  AudioSource& Source(const char* clip, bool loop = false, SceneObject* parent = nullptr) {
    SceneObject& o = parent ? rt_->CreateObject("Sound", parent->GetTransform()) : rt_->CreateObject("Sound");
    auto* s = o.AddComponent<AudioSource>();
    if (clip) s->SetClip(std::string_view(clip));
    s->SetLoop(loop);
    return *s;
  }
  std::filesystem::path dir_;
  std::unique_ptr<Runtime> rt_;
};

}  // namespace

TEST_F(Audio, WavFilesAreConvertedToTheMixerFormat) {
  auto clip = rt_->GetService<AudioMixer>().LoadClip("Sounds/half.wav");
  ASSERT_FALSE(clip->Empty());
  EXPECT_EQ(clip->Frames(), 22050);  // 22 kHz mono, half a second, at 44.1 kHz stereo
  EXPECT_NEAR(clip->Length(), 0.5, 1e-9);
  // 8000 / 32768 is about 0.244. The tolerance is wide because the file's sample rate was
  // converted on the way in.
  EXPECT_NEAR(clip->Samples()[0], 8000.0f / 32768.0f, 1e-3f);
  EXPECT_NEAR(clip->Samples()[1], clip->Samples()[0], 1e-6f);                  // mono goes to both sides
  EXPECT_EQ(rt_->GetService<AudioMixer>().LoadClip("Sounds/half.wav"), clip);  // cached
}

TEST_F(Audio, AClipPlaysForExactlyItsLengthOnTheSilentDevice) {
  AudioMixer& mixer = rt_->GetService<AudioMixer>();
  EXPECT_FALSE(mixer.HasDevice());
  AudioSource& s = Source("Sounds/half.wav");
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  rt_->StepFrames(29);  // 29/60 s
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 29.0 / 60.0, 1e-6);
  rt_->StepFrames(1);  // 30/60 s = the clip's length
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(Audio, PlaybackFollowsRealTimeNotTheTimeScale) {
  AudioSource& s = Source("Sounds/tenth.wav");
  // Scaled time stands still from here, yet six frames of 1/60 s still make up the clip's 0.1 s
  // and end it.
  rt_->SetTimeScale(0);
  s.Play();
  rt_->StepFrames(6);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(Audio, PlayingAgainRestartsFromTheStart) {
  AudioSource& s = Source("Sounds/half.wav");
  s.Play();
  rt_->StepFrames(20);
  // Without a restart the 40 frames would add up to 0.667 s and the half-second clip would be
  // over.
  s.Play();
  rt_->StepFrames(20);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 20.0 / 60.0, 1e-6);
}

TEST_F(Audio, ALoopKeepsPlayingUntilStopped) {
  AudioSource& s = Source("Sounds/tenth.wav", true);
  s.Play();
  // This stops halfway through the eleventh pass, well away from a seam. Time() then reads about
  // 0.05, as it gives the place within the pass and not the total played.
  rt_->StepSeconds(1.05);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_LT(s.Time(), 0.1);
  s.SetLoop(false);  // the current pass finishes, then it ends
  rt_->StepSeconds(0.1);
  EXPECT_FALSE(s.IsPlaying());
  s.SetLoop(true);
  s.Play();
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(Audio, DeactivatingTheObjectOrDisablingTheSourceStopsIt) {
  SceneObject& group = rt_->CreateObject("Sounds");
  AudioSource& s = Source("Sounds/tenth.wav", true, &group);
  s.Play();
  group.SetActive(false);
  EXPECT_FALSE(s.IsPlaying());
  group.SetActive(true);
  EXPECT_FALSE(s.IsPlaying());  // not marked to play on enable
  s.Play();
  s.SetEnabled(false);
  EXPECT_FALSE(s.IsPlaying());
  LogCapture log;
  s.Play();  // a disabled source cannot play
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound"));
}

TEST_F(Audio, ALoopMarkedPlayOnEnableSoundsWhileItsObjectIsActive) {
  // The electric hum: its object is switched on and off by the sound manager.
  SceneObject& hum = rt_->CreateObject("ElectricLoop");
  // Switched off before the source is added, so nothing is enabled until the clip, the loop and
  // the flag are set. On an active object the enable hook would run inside AddComponent, before
  // there was a clip to play.
  hum.SetActive(false);
  auto* s = hum.AddComponent<AudioSource>();
  s->SetClip(std::string_view("Sounds/tenth.wav"));
  s->SetLoop(true);
  s->SetPlayOnAwake(true);
  EXPECT_FALSE(s->IsPlaying());
  hum.SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  rt_->StepSeconds(0.5);
  EXPECT_TRUE(s->IsPlaying());
  hum.SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  hum.SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(Audio, DestroyingTheObjectStopsItsSound) {
  // A loop does not end by itself, so the count can fall to 0 below only because the object went.
  AudioSource& s = Source("Sounds/tenth.wav", true);
  s.Play();
  AudioMixer& mixer = rt_->GetService<AudioMixer>();
  EXPECT_EQ(mixer.PlayingCount(), 1);
  rt_->Destroy(s.Owner());
  // Destroy waits for the end of a frame, so one must pass before the voice is gone.
  rt_->StepFrames(1);
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(Audio, MissingOrDamagedFilesAreReportedOnceAndPlayNothing) {
  LogCapture log;
  for (const char* file : {"Sounds/none.wav", "Sounds/broken.wav"}) {
    // Two sources ask for the same file but one warning is expected: a failed load is remembered
    // just as a good one is.
    AudioSource& s = Source(file);
    AudioSource& again = Source(file);
    ASSERT_TRUE(s.Clip());
    EXPECT_TRUE(s.Clip()->Empty());
    s.Play();
    again.Play();
    EXPECT_FALSE(s.IsPlaying()) << file;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << file;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::filesystem::path(file).filename().string())) << file;
    log.Clear();
  }
  AudioSource& none = Source(nullptr);
  none.Play();
  EXPECT_FALSE(none.IsPlaying());
}

TEST_F(Audio, ChangingTheClipStopsTheOldOne) {
  AudioSource& s = Source("Sounds/half.wav");
  s.Play();
  s.SetClip(std::string_view("Sounds/tenth.wav"));
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  // 0.1 s ends the new clip but would leave the old one, 0.5 s long, still playing.
  rt_->StepSeconds(0.1);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(Audio, TheMixSumsVoicesAtTheirVolumesAndClipsLoudMoments) {
  AudioMixer& mixer = rt_->GetService<AudioMixer>();
  auto clip = mixer.LoadClip("Sounds/tenth.wav");  // constant 8000 / 32768
  const float level = clip->Samples()[0];
  std::vector<float> out(2 * 64);
  const auto a = mixer.Play(clip, 0.5f, false);
  mixer.Mix(out.data(), 64);
  // Samples alternate left and right, so index 10 is the left side of frame 5 and index 11,
  // checked below, is its right side.
  EXPECT_NEAR(out[10], 0.5f * level, 1e-6f);
  mixer.Play(clip, 1.0f, false);
  mixer.Mix(out.data(), 64);
  EXPECT_NEAR(out[11], 1.5f * level, 1e-6f);
  // Two mixes of 64 frames have moved the first voice on: Mix itself advances playback, with no
  // runtime frame stepped.
  EXPECT_NEAR(mixer.PlaybackTime(a), 128.0 / 44100.0, 1e-9);
  // The sum would be 1.5 * 0.244 * 20, about 7.3, so the sample has to be held at exactly full
  // scale.
  mixer.SetMasterVolume(20);
  mixer.Mix(out.data(), 64);
  EXPECT_EQ(out[0], 1.0f);
  // A one-shot ends inside the buffer: the rest of the buffer is silence.
  mixer.SetMasterVolume(1);
  mixer.StopAll();
  mixer.Play(clip, 1.0f, false);
  std::vector<float> longer(2 * (clip->Frames() + 100));
  mixer.Mix(longer.data(), clip->Frames() + 100);
  // With 4410 frames the clip's last sample is at index 8819 and the first silent one at 8820.
  EXPECT_NEAR(longer[2 * clip->Frames() - 1], level, 1e-6f);
  EXPECT_EQ(longer[2 * clip->Frames()], 0.0f);
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(Audio, SourcesAndClipListsComeFromFiles) {
  // Types must be registered before Instantiate, which makes components from the type names in the
  // JSON.
  RegisterAudioComponents();
  struct Shocks : Component {
    std::vector<std::shared_ptr<AudioClip>> clips;
  };
  RegisterComponent<Shocks>("TestShocks").Field("ElectricShockClips", &Shocks::clips);
  rt_->GetResources().Register("Prefabs/Sound", nlohmann::json::parse(R"({"objects": [{"name": "SoundManager",
      "components": [
        {"type": "AudioSource", "clip": "Sounds/tenth.wav", "loop": true, "volume": 0.25, "playOnAwake": true},
        {"type": "TestShocks", "ElectricShockClips": ["Sounds/half.wav", "Sounds/tenth.wav"]}]}]})"));
  SceneObject* o = rt_->GetResources().Instantiate("Prefabs/Sound");
  ASSERT_NE(o, nullptr);
  auto* s = o->GetComponent<AudioSource>();
  EXPECT_TRUE(s->Loop());
  EXPECT_EQ(s->Volume(), 0.25f);
  // No frame has been stepped: the fields are in place before the source is enabled, so the sound
  // starts inside Instantiate.
  EXPECT_TRUE(s->IsPlaying());
  auto* shocks = o->GetComponent<Shocks>();
  ASSERT_EQ(shocks->clips.size(), 2u);
  EXPECT_NEAR(shocks->clips[0]->Length(), 0.5, 1e-9);
  // The source and the list name the same path and so share one clip object; this compares
  // pointers, not samples.
  EXPECT_EQ(shocks->clips[1], s->Clip());
}

TEST(AudioDevice, AWindowedRunOpensTheSoundDeviceAndClosesItCleanly) {
  // SDL picks its audio driver from this variable, so it is set before the runtime exists. The
  // dummy driver needs no hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  RuntimeOptions o;
  o.headless = false;
  Runtime rt(o);
  AudioMixer& mixer = rt.GetService<AudioMixer>();
  ASSERT_TRUE(mixer.HasDevice());
  auto* s = rt.CreateObject("Theme").AddComponent<AudioSource>();
  s->SetClip(AudioClip::Silence("theme", 5.0));
  s->SetLoop(true);
  // The loop is still playing when the runtime goes out of scope, so the device is closed with a
  // live voice.
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioDevice, NoDeviceFallsBackToTheSilentOneWithOneInfoLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  RuntimeOptions o;
  o.headless = false;
  Runtime rt(o);
  AudioMixer& mixer = rt.GetService<AudioMixer>();
  // The variable holds for the whole process, so it is set back to a usable driver once the mixer
  // has been fetched.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(mixer.HasDevice());
  EXPECT_EQ(log.Count(LogLevel::Info), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "silently"));
  auto* s = rt.CreateObject("Coin").AddComponent<AudioSource>();
  s->SetClip(AudioClip::Silence("coin", 0.25));
  s->Play();
  // 0.25 s is 15 frames: the clip still plays after 14 and is over at the 15th.
  rt.StepFrames(14);
  EXPECT_TRUE(s->IsPlaying());
  rt.StepFrames(1);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Audio, AWavInTheMixersFormatIsReadOnlyWhenItFirstPlaysOnADevice) {
  // 44.1 kHz mono 16-bit: the header is read at load, the samples when a device plays it; the
  // silent device never reads them, and mixing plays mono on both sides.
  WriteWav((dir_ / "Sounds/native.wav").string(), 44100, 1, 0.25, 4000);
  AudioMixer& mixer = rt_->GetService<AudioMixer>();
  auto clip = mixer.LoadClip("Sounds/native.wav");
  ASSERT_FALSE(clip->Empty());
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frames(), 11025);
  EXPECT_FALSE(clip->Prepared());
  AudioSource& s = Source("Sounds/native.wav");
  s.Play();
  rt_->StepFrames(5);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_FALSE(clip->Prepared()) << "the silent device decoded a clip";
  std::vector<float> out(2 * 16);
  mixer.Mix(out.data(), 16);  // what the device's callback does
  EXPECT_TRUE(clip->Prepared());
  EXPECT_NEAR(out[0], 4000.0f / 32768.0f, 1e-6f);
  EXPECT_EQ(out[0], out[1]);
}

TEST_F(Audio, TheMusicStreamsThroughAFixedArenaAndLoopsWithoutEnd) {
  // The game's theme (Ogg Vorbis) played for more than its whole length through the mix: the
  // clip never holds its samples, the voice's decoder stays inside its fixed arena, the loop goes
  // on past the end, and what comes out is music, not silence.
  RuntimeOptions o;
  o.assetsDir = TIPTOE_ASSETS_DIR;
  o.headless = true;
  Runtime rt(o);
  AudioMixer& mixer = rt.GetService<AudioMixer>();
  auto theme = mixer.LoadClip("Sounds/theme.ogg");
  ASSERT_FALSE(theme->Empty());
  ASSERT_TRUE(theme->Streamed());
  const auto voice = mixer.Play(theme, 1.0f, true);
  std::vector<float> out(2 * 1024);
  double energy = 0;
  // The division drops less than one buffer, so the 50 extra ones carry the mix at least 49
  // buffers past the end.
  const int buffers = theme->Frames() / 1024 + 50;
  for (int b = 0; b < buffers; ++b) {
    mixer.Mix(out.data(), 1024);
    for (float s : out) energy += static_cast<double>(s) * s;
  }
  EXPECT_TRUE(mixer.IsPlaying(voice));
  // After the wrap the position is all the mixed frames less one length. That holds for exactly
  // one wrap, so the theme must be longer than the 50 extra buffers, about 1.16 s.
  EXPECT_NEAR(mixer.PlaybackTime(voice), (static_cast<double>(buffers) * 1024 - theme->Frames()) / 44100.0,
              1e-6);
  EXPECT_TRUE(theme->Pcm().empty());
  auto stream = theme->OpenStream();
  ASSERT_TRUE(stream);
  EXPECT_LE(stream->ArenaUsed(), ClipStream::kArenaBytes);
  EXPECT_LE(stream->MemoryBytes(), 300u * 1024);
  // Each buffer holds 2048 samples, so this is the mean square of the output; 1e-4 stands for an
  // RMS level of 0.01.
  EXPECT_GT(energy / (buffers * 2048.0), 1e-4);
}

TEST_F(Audio, ADamagedMusicFileIsAnEmptyClipWithOneWarning) {
  std::ofstream(dir_ / "Sounds/broken.ogg") << "OggS but not really";
  LogCapture log;
  auto clip = rt_->GetService<AudioMixer>().LoadClip("Sounds/broken.ogg");
  EXPECT_TRUE(clip->Empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
