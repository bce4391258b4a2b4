// AudioClip: WAV loading through SDL and conversion to 44100 Hz stereo 16-bit.
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)) {
  // Rounds the size down to whole stereo frames: 5 samples give 5 - 5 % 2 = 4, so each left sample
  // keeps its right one.
  pcm_.resize(samples.size() - samples.size() % kChannels);
  for (size_t i = 0; i < pcm_.size(); ++i) {
    // NaN and infinity become silence, because lround has no defined result for them.
    const float s = std::isfinite(samples[i]) ? samples[i] : 0.0f;
    // The inverse of kSampleScale. 1.0 scales to 32768, one more than int16_t holds, so the clamp
    // stores 32767; -1.0 fits exactly as -32768.
    pcm_[i] = static_cast<int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
  }
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm)
    : name_(std::move(name)), pcm_(std::move(pcm)) {
  if (pcm_.size() % kChannels) pcm_.pop_back();
}

std::vector<float> AudioClip::Samples() const {
  std::vector<float> out(pcm_.size());
  for (size_t i = 0; i < pcm_.size(); ++i) out[i] = static_cast<float>(pcm_[i]) * kSampleScale;
  return out;
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds) {
  // Adding 0.5 rounds to the nearest frame. A zero, negative or NaN length gives 0 frames, so the
  // clip is Empty().
  const size_t frames = seconds > 0 ? static_cast<size_t>(seconds * kSampleRate + 0.5) : 0;
  // The 16-bit constructor is private, which std::make_shared could not reach.
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), std::vector<int16_t>(frames * kChannels, 0)));
}

namespace {
// Frees SDL's buffer on every way out of Load, early returns included; data stays null until a
// file has been read.
struct WavBuffer {
  Uint8* data = nullptr;
  ~WavBuffer() {
    if (data) SDL_FreeWAV(data);
  }
};
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file, const std::string& name) {
  const std::string clipName = name.empty() ? file : name;
  // Each failure below ends here, so the caller gets a clip that is empty but never null.
  auto empty = [&](const std::string& why) {
    Log::Warning("cannot load sound " + file + ": " + why);
    return std::shared_ptr<AudioClip>(new AudioClip(clipName, std::vector<int16_t>{}));
  };
  SDL_AudioSpec wavFormat;
  WavBuffer wav;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &wavFormat, &wav.data, &length)) return empty(SDL_GetError());

  SDL_AudioCVT cvt;
  // Negative means the conversion is impossible, 0 that the file already has the mixer's format,
  // and 1 that SDL_ConvertAudio must run.
  const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                      AUDIO_S16SYS, kChannels, kSampleRate);
  if (built < 0) return empty(SDL_GetError());
  // SDL converts in place and the data may grow on the way, so the buffer needs len_mult times the
  // file's bytes.
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(buffer.data(), wav.data, length);
  if (built > 0) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return empty(SDL_GetError());
    // The converted size can be smaller than the buffer, so only len_cvt bytes count as sound.
    length = static_cast<Uint32>(cvt.len_cvt);
  }
  std::vector<int16_t> pcm(length / sizeof(int16_t));
  std::memcpy(pcm.data(), buffer.data(), pcm.size() * sizeof(int16_t));
  return std::shared_ptr<AudioClip>(new AudioClip(clipName, std::move(pcm)));
}

}  // namespace engine
