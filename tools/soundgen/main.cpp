// soundgen: the game's sounds. Synthesises the effects from the recipes, turns the music's score
// into MIDI for a synthesiser to play, and cuts the rendered music into a seamless loop.
//
//   soundgen [effects] [DIR]                  the effects as 44.1 kHz 16-bit mono WAV (default DIR:
//                                             the source tree's assets/Sounds)
//   soundgen midi SCORE OUT.mid [REPEATS]     the score's form REPEATS times in a row (default 1)
//   soundgen loop SCORE IN.wav OUT.wav        from a rendering of the form played three times, the
//                                             middle pass (it holds the tails of the pass before
//                                             it, so its end runs into its start), levelled
//   soundgen hash SCORE                       the score's hash, as the rendering's record keeps it
//
// tools/soundgen/render-music runs the whole chain (FluidSynth, oggenc).
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Recipes.h"
#include "Score.h"
#include "Synth.h"

#ifndef TIPTOE_SOUNDS_DIR
// Turns one command line into one call of Effects, Midi, Loop or Hash, whose result becomes the
// exit code: 0 for success, 1 for a failed read, parse or write, and 2 when no command matches.
// Sound travels between the steps as a Wave of floats, interleaved when stereo, and meets 16-bit
// samples only in WriteWav and ReadWav. Music needs two runs: Midi writes the score out, and Loop
// later cuts a rendering of it by the length it computes from the score, so both runs must be
// given the same score.
#define TIPTOE_SOUNDS_DIR "assets/Sounds"
#endif

namespace {

using namespace soundgen;

// Writes a 44-byte header and then the samples. The integers are split into bytes by hand, so the
// file is little-endian on any machine.
bool WriteWav(const std::filesystem::path& file, const Wave& w, int channels) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(w.size() * 2);
  auto u32 = [&](uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
  };
  auto u16 = [&](uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    out.write(reinterpret_cast<const char*>(b), 2);
  };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36, plus the samples.
  u32(36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint16_t>(channels));
  u32(kRate);
  // Bytes per second, then bytes per frame: stereo gives 44100 * 2 * 2 = 176400 and 4.
  u32(static_cast<uint32_t>(kRate * 2 * channels));
  u16(static_cast<uint16_t>(2 * channels));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  // Clamping comes before the conversion, since a sample above 1 would wrap to a negative 16-bit
  // value. 1.0 becomes 32767 and -1.0 becomes -32767.
  for (float s : w)
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  return static_cast<bool>(out);
}

// A 16-bit PCM WAV at 44.1 kHz, as FluidSynth writes it: interleaved samples and the channels.
bool ReadWav(const std::string& file, Wave& samples, int& channels) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  };
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  // A file that could not be opened leaves no bytes and is refused here too.
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return false;
  size_t at = 12;
  bool format = false;
  // Walks the chunks until it finds the samples, passing over chunk types it does not know. A data
  // chunk counts only after a fmt chunk has been accepted.
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
    const size_t length = u32(at + 4);
    if (id == "fmt ") {
      if (u16(at + 8) != 1 || u32(at + 12) != kRate || u16(at + 22) != 16) return false;
      channels = u16(at + 10);
      format = true;
    } else if (id == "data" && format) {
      // The chunk may claim more bytes than the file holds, so the count is cut to what is there;
      // an odd last byte is dropped.
      const size_t n = std::min(length, bytes.size() - at - 8) / 2;
      samples.resize(n);
      for (size_t i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(u16(at + 8 + 2 * i)) / 32768.0f;
      return true;
    }
    // RIFF pads chunks to an even length: a 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1
    // = 26.
    at += 8 + length + (length & 1);
  }
  return false;
}

// Binary mode keeps line ends as they are in the file, so Hash sees the same bytes on each
// platform. An empty file succeeds with empty text.
bool ReadText(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// A file that cannot be written is counted and the rest are still made; one failure is enough for
// exit code 1.
int Effects(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // A directory that already exists is not an error here.
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const Recipe& r : Recipes()) {
    const Wave w = Render(r);
    const auto file = dir / r.file;
    if (!WriteWav(file, w, 1)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
      ++failures;
      continue;
    }
    std::printf("%-14s %5.2f s  %7zu bytes  loudness %5.1f dBFS  peak %5.1f dBFS\n", r.file.c_str(),
                static_cast<double>(w.size()) / kRate, w.size() * 2 + 44, Db(ShortTermRms(w)), Db(Peak(w)));
  }
  return failures ? 1 : 0;
}

// Prints the reason itself, so callers just return 1. The score is assigned only when parsing
// succeeds.
bool LoadScore(const std::string& file, Score& score) {
  std::string text;
  if (!ReadText(file, text)) {
    std::fprintf(stderr, "soundgen: cannot read %s\n", file.c_str());
    return false;
  }
  try {
    score = ParseScore(text, file);
  } catch (const ScoreError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  return true;
}

int Midi(const std::string& scoreFile, const std::string& out, int repeats) {
  Score score;
  if (!LoadScore(scoreFile, score)) return 1;
  const std::vector<uint8_t> bytes = WriteMidi(score, repeats);
  std::ofstream f(out, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open also fails the write, so this one test covers both.
  if (!f) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %.1f s a pass, %d pass(es), %zu notes a pass\n", out.c_str(), score.Seconds(), repeats,
              score.notes.size());
  return 0;
}

int Loop(const std::string& scoreFile, const std::string& in, const std::string& out) {
  Score score;
  if (!LoadScore(scoreFile, score)) return 1;
  Wave all;
  int channels = 0;
  if (!ReadWav(in, all, channels) || channels < 1 || channels > 2) {
    std::fprintf(stderr, "soundgen: %s is not a 16-bit 44.1 kHz WAV\n", in.c_str());
    return 1;
  }
  // The pass length comes from the score, not from the rendering. A 10 s stereo form gives 441000
  // frames and a cut from sample 882000 up to 1764000.
  const size_t frames = static_cast<size_t>(std::llround(score.Seconds() * kRate));
  const size_t from = frames * static_cast<size_t>(channels);
  if (all.size() < 2 * from + 1) {
    std::fprintf(stderr, "soundgen: %s is shorter than two passes of the form\n", in.c_str());
    return 1;
  }
  Wave loop(all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(2 * from));
  // The floor keeps a silent loop from dividing by zero; its samples stay 0 whatever the gain.
  const double gain = kMusicLoudness / std::max(1e-9, Rms(loop));
  for (float& s : loop) s = static_cast<float>(s * gain);
  // Limiting follows the gain, because only then is it known which samples are too loud. It can
  // change the loudness, so the RMS printed below is measured again.
  SoftLimit(loop, kMusicCeiling);
  if (!WriteWav(out, loop, channels)) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %.2f s loop, RMS %.1f dBFS, peak %.1f dBFS\n", out.c_str(),
              static_cast<double>(frames) / kRate, Db(Rms(loop)), Db(Peak(loop)));
  return 0;
}

// Passes the raw text to ScoreHash without parsing it, so a score with syntax errors still gets a
// hash.
int Hash(const std::string& scoreFile) {
  std::string text;
  if (!ReadText(scoreFile, text)) {
    std::fprintf(stderr, "soundgen: cannot read %s\n", scoreFile.c_str());
    return 1;
  }
  std::printf("%016" PRIx64 "\n", ScoreHash(text));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "midi" && (args.size() == 3 || args.size() == 4))
    return Midi(args[1], args[2], args.size() == 4 ? std::max(1, std::atoi(args[3].c_str())) : 1);
  if (!args.empty() && args[0] == "loop" && args.size() == 4) return Loop(args[1], args[2], args[3]);
  if (!args.empty() && args[0] == "hash" && args.size() == 2) return Hash(args[1]);
  // Must come before the bare-directory case below, which would otherwise take the word effects as
  // a directory name.
  if (!args.empty() && args[0] == "effects") return Effects(args.size() > 1 ? args[1] : TIPTOE_SOUNDS_DIR);
  // A single argument that starts with a dash is not taken as a directory and falls through to the
  // usage text.
  if (args.size() <= 1 && (args.empty() || args[0].empty() || args[0][0] != '-'))
    return Effects(args.empty() ? TIPTOE_SOUNDS_DIR : args[0]);
  std::fprintf(stderr,
               "usage: soundgen [effects] [DIR] | midi SCORE OUT.mid [REPEATS] | loop SCORE IN.wav OUT.wav | "
               "hash SCORE\n");
  return 2;
}
