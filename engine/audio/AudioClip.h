// AudioClip: a sound held in memory in the mixer's one format (44100 Hz, stereo, float samples).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  // Interleaved stereo samples at kSampleRate (an odd trailing sample is dropped).
  AudioClip(std::string name, std::vector<float> samples);

  // Loads a WAV file and converts it to the mixer format. A missing or damaged file gives an
  // empty clip that plays nothing, with one warning naming the file.
  static std::shared_ptr<AudioClip> Load(const std::string& file, const std::string& name = "");
  // Silence of a given length (tests, placeholders).
  static std::shared_ptr<AudioClip> Silence(std::string name, double seconds);

  const std::string& Name() const { return name_; }
  bool Empty() const { return samples_.empty(); }
  // Length in sample frames (one frame = one left and one right sample).
  int Frames() const { return static_cast<int>(samples_.size() / kChannels); }
  double Length() const { return static_cast<double>(Frames()) / kSampleRate; }
  const std::vector<float>& Samples() const { return samples_; }

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace engine
