// AudioMixer: device or silent device, voices, and the mix.
//
// One mutex guards the voice list; the callback holds it for one buffer's mix (about 1024 frames of
// a handful of voices), which is short enough that the main thread never waits noticeably. A
// lock-free queue would avoid even that, but would make voice state (is it still playing?) harder
// to read back exactly.
#include "engine/audio/AudioMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
constexpr int kStreamStretch = 1024;  // frames decoded at a time for a streamed voice
}  // namespace

AudioMixer::AudioMixer(Runtime& runtime) : runtime_(runtime) {
  streamScratch_.resize(static_cast<size_t>(kStreamStretch) * AudioClip::kChannels);
  bool wantDevice = !runtime.Headless();
  if (wantDevice) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audioStarted_ = true;
      SDL_AudioSpec want{};
      want.freq = AudioClip::kSampleRate;
      want.format = AUDIO_F32SYS;
      want.channels = AudioClip::kChannels;
      want.samples = 1024;
      want.callback = &AudioMixer::Callback;
      want.userdata = this;
      SDL_AudioSpec have{};
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if the device differs
    }
    if (device_ == 0) {
      Log::Info(std::string("no sound device (") + SDL_GetError() + "): sounds play silently");
      if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audioStarted_ = false;
    } else {
      SDL_PauseAudioDevice(device_, 0);
      // The music and loops stop while the player is away and go on from where they were.
      pauseHandler_ =
          runtime_.AddPauseHandler([this](bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); });
    }
  }
  if (device_ == 0) {
    phaseHandler_ = runtime_.AddPhaseHandler(Phase::AfterLateUpdate, [this] {
      frameCarry_ += runtime_.UnscaledDeltaTime() * AudioClip::kSampleRate;
      const int frames = static_cast<int>(frameCarry_ + 1e-6);
      frameCarry_ -= frames;
      Advance(frames);
    });
  }
}

AudioMixer::~AudioMixer() {
  if (phaseHandler_) runtime_.RemovePhaseHandler(phaseHandler_);
  if (pauseHandler_) runtime_.RemovePauseHandler(pauseHandler_);
  if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> AudioMixer::LoadClip(std::string_view assetPath) {
  std::string key(assetPath);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto clip = AudioClip::Load(runtime_.GetResources().FullPath(assetPath), key);
  clips_[key] = clip;
  return clip;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop,
                                     AudioGroup group) {
  if (!clip || clip->Empty()) return 0;
  // Samples are read, and decoders opened, only for a real device: the silent one only counts time.
  std::unique_ptr<ClipStream> stream;
  if (device_ != 0) {
    if (clip->Streamed())
      stream = clip->OpenStream();
    else
      clip->Prepare();
  }
  std::lock_guard lock(mutex_);
  const VoiceId id = nextId_++;
  const bool tried = device_ != 0;
  voices_.push_back({id, std::move(clip), 0, std::max(0.0f, volume), loop, std::move(stream), tried, group});
  return id;
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  if (id == 0) return false;
  std::lock_guard lock(mutex_);
  return Find(id) != nullptr;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->volume = std::max(0.0f, volume);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

double AudioMixer::PlaybackTime(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v ? static_cast<double>(v->position) / AudioClip::kSampleRate : 0.0;
}

int AudioMixer::PlayingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void AudioMixer::SetMasterVolume(float v) {
  std::lock_guard lock(mutex_);
  master_ = std::max(0.0f, v);
}

void AudioMixer::AddSamples(float* dst, const int16_t* src, int frames, int channels, float gain) {
  if (channels == 1) {
    for (int i = 0; i < frames; ++i) {
      const float s = static_cast<float>(src[i]) * gain;
      dst[2 * i] += s;
      dst[2 * i + 1] += s;
    }
  } else {
    for (int i = 0; i < frames * 2; ++i) dst[i] += static_cast<float>(src[i]) * gain;
  }
}

void AudioMixer::MixStream(Voice& v, float* out, int frames, float gain) {
  const int64_t length = v.clip->Frames();
  int written = 0;
  while (written < frames && v.position < length) {
    const int want =
        static_cast<int>(std::min<int64_t>({frames - written, length - v.position, kStreamStretch}));
    const int got = v.stream ? v.stream->Read(streamScratch_.data(), want) : 0;
    if (got > 0) {
      AddSamples(out + static_cast<size_t>(written) * AudioClip::kChannels, streamScratch_.data(), got,
                 v.stream->Channels(), gain);
    }
    // A decoder that stops short (a damaged file) plays the rest of its length as silence.
    const int moved = got > 0 ? got : want;
    written += moved;
    v.position += moved;
    if (v.position >= length && v.loop) {
      v.position = 0;
      if (v.stream && !v.stream->Rewind()) v.stream.reset();
    }
  }
}

float AudioMixer::GroupVolume(AudioGroup group) const {
  std::lock_guard lock(mutex_);
  return groups_.at(static_cast<size_t>(group));
}

void AudioMixer::SetGroupVolume(AudioGroup group, float v) {
  std::lock_guard lock(mutex_);
  groups_.at(static_cast<size_t>(group)) = std::clamp(v, 0.0f, 1.0f);
}

void AudioMixer::SetGroup(VoiceId id, AudioGroup group) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->group = group;
}

float AudioMixer::EffectiveVolume(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v ? v->volume * groups_.at(static_cast<size_t>(v->group)) * master_ : 0.0f;
}

void AudioMixer::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * static_cast<size_t>(std::max(0, frames)) * AudioClip::kChannels);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const float gain = v.volume * groups_[static_cast<size_t>(v.group)] * master_ * AudioClip::kSampleScale;
    if (v.clip->Streamed()) {
      // Voices started on the silent device open their decoder when someone mixes them (tests).
      if (!v.stream && !v.streamTried) v.stream = v.clip->OpenStream();
      v.streamTried = true;
      MixStream(v, out, frames, gain);
      continue;
    }
    if (!v.clip->Prepared()) v.clip->Prepare();
    const std::vector<int16_t>& samples = v.clip->Pcm();
    const int channels = v.clip->Channels();
    const int64_t length = v.clip->Frames();
    int written = 0;
    while (written < frames && v.position < length) {
      const int n = static_cast<int>(std::min<int64_t>(frames - written, length - v.position));
      // A clip whose samples could not be read plays as silence of its length.
      if (static_cast<int64_t>(samples.size()) >= length * channels)
        AddSamples(out + static_cast<size_t>(written) * AudioClip::kChannels,
                   samples.data() + v.position * channels, n, channels, gain);
      written += n;
      v.position += n;
      if (v.position >= length && v.loop) v.position = 0;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->Frames(); });
  // Keep the sum within the device's range rather than wrapping on loud moments.
  for (int i = 0; i < frames * AudioClip::kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const int64_t length = v.clip->Frames();
    v.position += frames;
    if (v.loop) v.position %= length;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->Frames(); });
}

void AudioMixer::Callback(void* self, uint8_t* stream, int bytes) {
  auto* mixer = static_cast<AudioMixer*>(self);
  mixer->Mix(reinterpret_cast<float*>(stream),
             bytes / static_cast<int>(sizeof(float) * AudioClip::kChannels));
}

}  // namespace engine
