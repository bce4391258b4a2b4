// AudioClip: WAV loading through SDL and conversion to 44100 Hz stereo float.
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
  if (samples_.size() % kChannels) samples_.pop_back();
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds) {
  const size_t frames = seconds > 0 ? static_cast<size_t>(seconds * kSampleRate + 0.5) : 0;
  return std::make_shared<AudioClip>(std::move(name), std::vector<float>(frames * kChannels, 0.0f));
}

namespace {
struct WavBuffer {
  Uint8* data = nullptr;
  ~WavBuffer() {
    if (data) SDL_FreeWAV(data);
  }
};
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file, const std::string& name) {
  const std::string clipName = name.empty() ? file : name;
  auto empty = [&](const std::string& why) {
    Log::Warning("cannot load sound " + file + ": " + why);
    return std::make_shared<AudioClip>(clipName, std::vector<float>{});
  };
  SDL_AudioSpec wavFormat;
  WavBuffer wav;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &wavFormat, &wav.data, &length)) return empty(SDL_GetError());

  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                      AUDIO_F32SYS, kChannels, kSampleRate);
  if (built < 0) return empty(SDL_GetError());
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(buffer.data(), wav.data, length);
  if (built > 0) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return empty(SDL_GetError());
    length = static_cast<Uint32>(cvt.len_cvt);
  }
  std::vector<float> samples(length / sizeof(float));
  std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
  return std::make_shared<AudioClip>(clipName, std::move(samples));
}

}  // namespace engine
