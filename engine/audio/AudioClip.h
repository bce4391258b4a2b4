// AudioClip: a sound as the mixer plays it: 44100 Hz, 16-bit, mono or stereo.
//
// Three kinds:
// - a WAV file already in that format is read only when it first plays on a sound device (its
//   header is read at load, for its length), so a headless run or a machine with no sound decodes
//   nothing; a WAV in any other format is converted once at load;
// - an Ogg Vorbis file (the music) is never held decoded: each voice that plays it decodes a short
//   stretch at a time from the file through a decoder with a fixed memory arena (ClipStream);
// - samples made in memory (tests, benchmarks).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class ClipStream;

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;  // the device's channels; a clip may have 1 or 2

  // A 16-bit sample as a float in [-1, 1).
  static constexpr float kSampleScale = 1.0f / 32768.0f;

  // Interleaved stereo samples at kSampleRate, in [-1, 1] (an odd trailing sample is dropped;
  // louder ones are clipped).
  AudioClip(std::string name, std::vector<float> samples);
  ~AudioClip();

  // Loads a WAV or Ogg Vorbis (".ogg") file. A missing or damaged file gives an empty clip that
  // plays nothing, with one warning naming the file.
  static std::shared_ptr<AudioClip> Load(const std::string& file, const std::string& name = "");
  // Silence of a given length (tests, placeholders).
  static std::shared_ptr<AudioClip> Silence(std::string name, double seconds);

  const std::string& Name() const { return name_; }
  bool Empty() const { return frames_ == 0; }
  // 1 (the same sample to both sides) or 2 (interleaved left, right).
  int Channels() const { return channels_; }
  // Length in sample frames (one frame = one sample of each channel).
  int Frames() const { return static_cast<int>(frames_); }
  double Length() const { return static_cast<double>(frames_) / kSampleRate; }
  // True for a clip decoded as it plays (OpenStream), false for one held as samples (Pcm).
  bool Streamed() const { return streamed_; }

  // Reads a lazily loaded clip's samples now (the mixer calls this when a voice starts on a real
  // device, on the main thread). Returns false, with one warning, when the file cannot be read;
  // the clip then plays as silence of its length.
  bool Prepare() const;
  // True once the samples are in memory (always for a clip made in memory).
  bool Prepared() const;
  // The samples as the mixer reads them (times kSampleScale), Channels() to a frame; empty until
  // prepared and for a streamed clip.
  const std::vector<int16_t>& Pcm() const { return pcm_; }
  // A decoder positioned at the clip's start (nullptr, with one warning, when the file cannot be
  // opened); only for a streamed clip.
  std::unique_ptr<ClipStream> OpenStream() const;

  // Interleaved stereo floats (a copy; mono is given to both sides); prepares a lazy clip first.
  std::vector<float> Samples() const;

 private:
  AudioClip(std::string name, std::vector<int16_t> pcm, int channels);
  AudioClip(std::string name, std::string file, int64_t frames, int channels, bool streamed,
            int64_t dataOffset);
  std::string name_;
  std::string file_;  // where a lazy or streamed clip reads from
  int64_t frames_ = 0;
  int channels_ = kChannels;
  bool streamed_ = false;
  int64_t dataOffset_ = 0;  // a lazy WAV's first sample byte
  mutable std::mutex loadMutex_;
  mutable bool prepared_ = true;
  mutable bool failed_ = false;
  mutable std::vector<int16_t> pcm_;
};

// A decoder of one streamed clip for one voice: the decoder's working memory is a fixed arena
// given at open, and samples are decoded a short stretch at a time, so music of any length costs
// the same small memory.
class ClipStream {
 public:
  // Memory given to the decoder; a file that needs more fails to open (one warning).
  static constexpr size_t kArenaBytes = 256 * 1024;

  ~ClipStream();
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;

  // Decodes up to `frames` frames (Channels() samples each, interleaved) into `out`; returns the
  // frames written, 0 at the end of the clip.
  int Read(int16_t* out, int frames);
  // Back to the clip's first sample (a loop).
  bool Rewind();
  int Channels() const { return channels_; }
  // The memory this stream holds: the decoder's arena (fixed) plus its file buffer.
  size_t MemoryBytes() const { return arena_.size() + kFileBufferBytes; }
  // Bytes of the arena the decoder uses (never more than kArenaBytes).
  size_t ArenaUsed() const;

 private:
  friend class AudioClip;
  static constexpr size_t kFileBufferBytes = 4096;
  ClipStream() = default;
  std::vector<char> arena_;
  void* decoder_ = nullptr;  // stb_vorbis*
  int channels_ = 1;
};

}  // namespace engine
