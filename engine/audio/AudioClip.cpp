// AudioClip: WAV headers read at load and samples on first play, other WAV formats converted
// through SDL, Ogg Vorbis decoded as it plays through stb_vorbis.
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)) {
  pcm_.resize(samples.size() - samples.size() % kChannels);
  for (size_t i = 0; i < pcm_.size(); ++i) {
    const float s = std::isfinite(samples[i]) ? samples[i] : 0.0f;
    pcm_[i] = static_cast<int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
  }
  frames_ = static_cast<int64_t>(pcm_.size() / kChannels);
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels)
    : name_(std::move(name)), channels_(channels), pcm_(std::move(pcm)) {
  if (pcm_.size() % channels_) pcm_.resize(pcm_.size() - pcm_.size() % channels_);
  frames_ = static_cast<int64_t>(pcm_.size() / channels_);
}

AudioClip::AudioClip(std::string name, std::string file, int64_t frames, int channels, bool streamed,
                     int64_t dataOffset)
    : name_(std::move(name)),
      file_(std::move(file)),
      frames_(frames),
      channels_(channels),
      streamed_(streamed),
      dataOffset_(dataOffset),
      prepared_(streamed) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds) {
  const size_t frames = seconds > 0 ? static_cast<size_t>(seconds * kSampleRate + 0.5) : 0;
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), std::vector<int16_t>(frames * kChannels, 0), kChannels));
}

bool AudioClip::Prepared() const {
  std::lock_guard lock(loadMutex_);
  return prepared_;
}

bool AudioClip::Prepare() const {
  std::lock_guard lock(loadMutex_);
  if (prepared_ || streamed_) return !failed_;
  prepared_ = true;
  std::ifstream in(file_, std::ios::binary);
  std::vector<int16_t> pcm(static_cast<size_t>(frames_ * channels_));
  in.seekg(dataOffset_);
  // WAV samples are little-endian, as is every machine the game runs on.
  in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(int16_t)));
  if (!in) {
    Log::Warning("cannot read sound " + file_ + ": the file changed or went away; it plays as silence");
    failed_ = true;
    pcm.assign(pcm.size(), 0);
  }
  pcm_ = std::move(pcm);
  return !failed_;
}

std::vector<float> AudioClip::Samples() const {
  if (!streamed_) Prepare();
  std::vector<float> out;
  if (streamed_) {
    auto stream = OpenStream();
    if (!stream) return out;
    out.reserve(static_cast<size_t>(frames_) * kChannels);
    std::vector<int16_t> buffer(4096 * static_cast<size_t>(channels_));
    while (const int n = stream->Read(buffer.data(), 4096))
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < kChannels; ++c)
          out.push_back(
              static_cast<float>(buffer[static_cast<size_t>(i * channels_ + std::min(c, channels_ - 1))]) *
              kSampleScale);
    return out;
  }
  out.resize(static_cast<size_t>(frames_) * kChannels);
  for (int64_t i = 0; i < frames_; ++i)
    for (int c = 0; c < kChannels; ++c)
      out[static_cast<size_t>(i * kChannels + c)] =
          static_cast<float>(pcm_[static_cast<size_t>(i * channels_ + std::min(c, channels_ - 1))]) *
          kSampleScale;
  return out;
}

namespace {

struct WavBuffer {
  Uint8* data = nullptr;
  ~WavBuffer() {
    if (data) SDL_FreeWAV(data);
  }
};

uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The mixer's own format found in a WAV header: where the samples start and how many there are.
struct WavLayout {
  int channels = 0;
  int64_t frames = 0;
  int64_t dataOffset = 0;
};

// Reads the chunks of a RIFF/WAVE file up to its data chunk. Returns a layout only for 16-bit PCM
// at the mixer's rate with one or two channels and a data chunk that lies inside the file.
bool ReadWavLayout(const std::string& file, WavLayout& layout) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const int64_t size = static_cast<int64_t>(in.tellg());
  in.seekg(0);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  int64_t at = 12;
  // A real file has a handful of chunks; the bound keeps a damaged one from looping long.
  for (int chunk = 0; chunk < 64 && at + 8 <= size; ++chunk) {
    unsigned char ch[8];
    in.seekg(at);
    if (!in.read(reinterpret_cast<char*>(ch), 8)) return false;
    const int64_t length = U32(ch + 4);
    const int64_t body = at + 8;
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (length < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return false;
      const int format = U16(fmt), channels = U16(fmt + 2), bits = U16(fmt + 14);
      const uint32_t rate = U32(fmt + 4);
      if (format != 1 || bits != 16 || rate != AudioClip::kSampleRate || channels < 1 || channels > 2)
        return false;
      layout.channels = channels;
      haveFormat = true;
    } else if (std::memcmp(ch, "data", 4) == 0) {
      if (!haveFormat || body + length > size) return false;
      layout.dataOffset = body;
      layout.frames = length / (2 * layout.channels);
      return layout.frames > 0;
    }
    at = body + length + (length & 1);  // chunks are padded to an even length
  }
  return false;
}

// Any other WAV: SDL reads and converts it once, to 44.1 kHz stereo.
bool ConvertWav(const std::string& file, std::vector<int16_t>& pcm, std::string& why) {
  SDL_AudioSpec wavFormat;
  WavBuffer wav;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &wavFormat, &wav.data, &length)) {
    why = SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                      AUDIO_S16SYS, AudioClip::kChannels, AudioClip::kSampleRate);
  if (built < 0) {
    why = SDL_GetError();
    return false;
  }
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(buffer.data(), wav.data, length);
  if (built > 0) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      why = SDL_GetError();
      return false;
    }
    length = static_cast<Uint32>(cvt.len_cvt);
  }
  pcm.resize(length / sizeof(int16_t));
  std::memcpy(pcm.data(), buffer.data(), pcm.size() * sizeof(int16_t));
  return true;
}

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

// What an Ogg Vorbis file's first and last pages tell without decoding anything: the
// identification header's channels and rate, and the last page's granule position (the number of
// sample frames). A damaged file is found when a voice opens it.
struct OggLayout {
  int channels = 0;
  int rate = 0;
  int64_t frames = 0;
};

bool ReadOggLayout(const std::string& file, OggLayout& layout) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const int64_t size = static_cast<int64_t>(in.tellg());
  unsigned char head[58];
  in.seekg(0);
  if (size < 58 || !in.read(reinterpret_cast<char*>(head), 58)) return false;
  // Page header (27 bytes + one segment-table byte for the identification packet), then the
  // packet: 0x01 "vorbis", version (4), channels (1), rate (4).
  if (std::memcmp(head, "OggS", 4) != 0 || head[26] != 1 || head[28] != 1 ||
      std::memcmp(head + 29, "vorbis", 6) != 0)
    return false;
  layout.channels = head[39];
  layout.rate = static_cast<int>(U32(head + 40));
  // The last page lies within the last 64 KiB (a page is at most 65,307 bytes).
  const int64_t tail = std::min<int64_t>(size, 65536);
  std::vector<unsigned char> end(static_cast<size_t>(tail));
  in.seekg(size - tail);
  if (!in.read(reinterpret_cast<char*>(end.data()), tail)) return false;
  for (int64_t i = tail - 27; i >= 0; --i) {
    if (std::memcmp(end.data() + i, "OggS", 4) != 0) continue;
    uint64_t granule = 0;
    for (int b = 7; b >= 0; --b) granule = granule << 8 | end[static_cast<size_t>(i + 6 + b)];
    if (granule == ~uint64_t{0}) continue;  // a page where no packet ends
    layout.frames = static_cast<int64_t>(std::min<uint64_t>(granule, uint64_t{1} << 40));
    return true;
  }
  return false;
}

// Opens a Vorbis decoder on a file with its working memory in `arena`.
stb_vorbis* OpenVorbis(const std::string& file, std::vector<char>& arena, int& error) {
  arena.assign(ClipStream::kArenaBytes, 0);
  stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
  return stb_vorbis_open_filename(file.c_str(), &error, &alloc);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file, const std::string& name) {
  const std::string clipName = name.empty() ? file : name;
  auto empty = [&](const std::string& why) {
    Log::Warning("cannot load sound " + file + ": " + why);
    return std::shared_ptr<AudioClip>(new AudioClip(clipName, std::vector<int16_t>{}, kChannels));
  };
  if (EndsWith(file, ".ogg")) {
    OggLayout ogg;
    if (!ReadOggLayout(file, ogg)) return empty("not an Ogg Vorbis file");
    if (ogg.rate != kSampleRate || ogg.channels < 1 || ogg.channels > 2)
      return empty("music must be 44100 Hz mono or stereo");
    if (ogg.frames <= 0) return empty("no samples");
    return std::shared_ptr<AudioClip>(new AudioClip(clipName, file, ogg.frames, ogg.channels, true, 0));
  }
  WavLayout layout;
  if (ReadWavLayout(file, layout))
    return std::shared_ptr<AudioClip>(
        new AudioClip(clipName, file, layout.frames, layout.channels, false, layout.dataOffset));
  std::vector<int16_t> pcm;
  std::string why;
  if (!ConvertWav(file, pcm, why)) return empty(why);
  return std::shared_ptr<AudioClip>(new AudioClip(clipName, std::move(pcm), kChannels));
}

std::unique_ptr<ClipStream> AudioClip::OpenStream() const {
  if (!streamed_) return nullptr;
  std::unique_ptr<ClipStream> stream(new ClipStream());
  int error = 0;
  stb_vorbis* v = OpenVorbis(file_, stream->arena_, error);
  if (!v) {
    std::lock_guard lock(loadMutex_);
    if (!failed_)
      Log::Warning("cannot stream sound " + file_ + " (decoder error " + std::to_string(error) + ")");
    failed_ = true;
    return nullptr;
  }
  stream->decoder_ = v;
  stream->channels_ = channels_;
  return stream;
}

ClipStream::~ClipStream() {
  if (decoder_) stb_vorbis_close(static_cast<stb_vorbis*>(decoder_));
}

int ClipStream::Read(int16_t* out, int frames) {
  if (!decoder_ || frames <= 0) return 0;
  return stb_vorbis_get_samples_short_interleaved(static_cast<stb_vorbis*>(decoder_), channels_, out,
                                                  frames * channels_);
}

bool ClipStream::Rewind() {
  return decoder_ && stb_vorbis_seek_start(static_cast<stb_vorbis*>(decoder_)) != 0;
}

size_t ClipStream::ArenaUsed() const {
  // The decoder reports how much of its arena it took at open (setup memory plus temp memory).
  if (!decoder_) return 0;
  const stb_vorbis_info info = stb_vorbis_get_info(static_cast<stb_vorbis*>(decoder_));
  return static_cast<size_t>(info.setup_memory_required) + static_cast<size_t>(info.temp_memory_required);
}

}  // namespace engine
