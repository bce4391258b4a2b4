// AudioMixer: the audio service. Mixes every playing voice into the sound device from SDL's audio
// callback; without a device (headless runs, machines with no sound) a silent device advances
// playback on the engine's unscaled clock, so sources report playing for exactly a clip's length.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class AudioClip;
class ClipStream;

// The two groups a voice plays in: each has its own volume, so music and effects are set apart.
enum class AudioGroup { Effects, Music };
inline constexpr int kAudioGroupCount = 2;

class AudioMixer : public Service {
 public:
  using VoiceId = uint64_t;

  // Opens the sound device unless the runtime is headless; falls back to the silent device with
  // one info line when there is none.
  explicit AudioMixer(Runtime& runtime);
  ~AudioMixer() override;

  // True when a real sound device is open (false on the silent device).
  bool HasDevice() const { return device_ != 0; }

  // A clip from the assets folder ("Sounds/coin.wav"), cached by path. A missing or damaged file
  // gives an empty clip (one warning, the first time).
  std::shared_ptr<AudioClip> LoadClip(std::string_view assetPath);

  // Starts a voice in a group; 0 (nothing plays) for an empty clip.
  VoiceId Play(std::shared_ptr<AudioClip> clip, float volume, bool loop,
               AudioGroup group = AudioGroup::Effects);
  void Stop(VoiceId id);
  void StopAll();
  bool IsPlaying(VoiceId id) const;
  void SetVolume(VoiceId id, float volume);
  void SetLoop(VoiceId id, bool loop);
  // Seconds played into the voice's clip (0 when it is not playing).
  double PlaybackTime(VoiceId id) const;
  int PlayingCount() const;

  float MasterVolume() const { return master_; }
  void SetMasterVolume(float v);
  // A group's volume (0-1) multiplies every voice in it, also those already playing.
  float GroupVolume(AudioGroup group) const;
  void SetGroupVolume(AudioGroup group, float v);
  void SetGroup(VoiceId id, AudioGroup group);
  // What a voice is heard at now: its own volume times its group's and the master volume (0 when
  // it is not playing).
  float EffectiveVolume(VoiceId id) const;

  // Adds the next `frames` stereo frames of every voice into `out` (interleaved, cleared first)
  // and moves them on. The device callback calls this; benchmarks call it directly.
  void Mix(float* out, int frames);
  // Moves every voice on by `frames` without producing sound (the silent device).
  void Advance(int frames);

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    int64_t position;  // frames
    float volume;
    bool loop;
    std::unique_ptr<ClipStream> stream;  // a streamed clip's decoder (real device only)
    bool streamTried = false;            // its opening was tried (it is tried once)
    AudioGroup group = AudioGroup::Effects;
  };
  // Adds `frames` frames of a voice's samples (mono or stereo) into the stereo mix.
  static void AddSamples(float* dst, const int16_t* src, int frames, int channels, float gain);
  void MixStream(Voice& v, float* out, int frames, float gain);
  static void Callback(void* self, uint8_t* stream, int bytes);
  const Voice* Find(VoiceId id) const;
  Voice* Find(VoiceId id);

  Runtime& runtime_;
  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 for the silent device
  bool audioStarted_ = false;
  int phaseHandler_ = 0;
  int pauseHandler_ = 0;
  double frameCarry_ = 0;

  mutable std::mutex mutex_;  // guards voices_ and master_ against the device callback
  std::vector<Voice> voices_;
  float master_ = 1.0f;
  std::array<float, kAudioGroupCount> groups_{1.0f, 1.0f};
  VoiceId nextId_ = 1;

  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::vector<int16_t> streamScratch_;  // one stretch of a streamed voice, decoded in the callback
};

}  // namespace engine
