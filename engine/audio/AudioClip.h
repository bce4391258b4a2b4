// AudioClip: a sound held in memory in the mixer's one format (44100 Hz, stereo, 16-bit samples:
// what the game's WAV files hold, in half the memory floats would take).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  // A 16-bit sample as a float in [-1, 1).
  static constexpr float kSampleScale = 1.0f / 32768.0f;

  // Interleaved stereo samples at kSampleRate, in [-1, 1] (an odd trailing sample is dropped;
  // louder ones are clipped).
  AudioClip(std::string name, std::vector<float> samples);

  // Loads a WAV file and converts it to the mixer format. A missing or damaged file gives an
  // empty clip that plays nothing, with one warning naming the file.
  static std::shared_ptr<AudioClip> Load(const std::string& file, const std::string& name = "");
  // Silence of a given length (tests, placeholders).
  static std::shared_ptr<AudioClip> Silence(std::string name, double seconds);

  const std::string& Name() const { return name_; }
  bool Empty() const { return pcm_.empty(); }
  // Length in sample frames (one frame = one left and one right sample).
  int Frames() const { return static_cast<int>(pcm_.size() / kChannels); }
  double Length() const { return static_cast<double>(Frames()) / kSampleRate; }
  // The samples as the mixer reads them (times kSampleScale), and as floats (a copy).
  const std::vector<int16_t>& Pcm() const { return pcm_; }
  std::vector<float> Samples() const;

 private:
  AudioClip(std::string name, std::vector<int16_t> pcm);
  std::string name_;
  std::vector<int16_t> pcm_;
};

}  // namespace engine
