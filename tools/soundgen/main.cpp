// soundgen: synthesises every sound of the game from short recipes (tones, sweeps, noise bursts,
// envelopes) and writes them as 16-bit mono WAV files.
//
// Sections: signal helpers · recipes · the theme loop · file writing · main.
//
// Usage: soundgen [output folder]   (default: the source tree's assets/Sounds)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#ifndef TIPTOE_SOUNDS_DIR
// Fallback when the build defines no folder. It is a relative path, so the files then land under
// the directory the program is started from.
#define TIPTOE_SOUNDS_DIR "assets/Sounds"
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;       // effects
constexpr int kThemeRate = 22050;  // the music loop is long; half rate keeps it small

// ---------------------------------------------------------------- signal helpers

using Wave = std::vector<float>;

// A deterministic noise source: the same recipe always gives the same file.
struct Noise {
  std::mt19937 gen;
  // Each noise source owns its generator, so changing how much noise one recipe draws leaves the
  // others as they were.
  std::uniform_real_distribution<float> dist{-1.0f, 1.0f};
  explicit Noise(unsigned seed) : gen(seed) {}
  float operator()() { return dist(gen); }
};

enum class Shape { Sine, Triangle, Square, Saw };

// Phase is counted in cycles, not radians, and only its fraction matters, so callers may let it
// grow. The triangle runs from -1 at 0 through 0 at 0.25 to 1 at 0.5 and back.
float Osc(Shape shape, double phase) {
  const double p = phase - std::floor(phase);
  switch (shape) {
    case Shape::Sine:
      return static_cast<float>(std::sin(2 * kPi * p));
    case Shape::Triangle:
      return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Shape::Square:
      return p < 0.5 ? 0.7f : -0.7f;  // softened: a full square is harsh
    case Shape::Saw:
      return static_cast<float>(2 * p - 1);
  }
  return 0;
}

// Rounds to the nearest frame, so a product that lands just under a whole number is not cut down
// by one. 0.07 s at 44100 Hz gives 3087.
int Frames(double seconds, int rate) { return static_cast<int>(seconds * rate + 0.5); }

// Attack then exponential decay to about -60 dB at the end.
float Pluck(double t, double length, double attack = 0.005) {
  if (t < 0 || t > length) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  // exp(-6.9) is about 0.001, which is the -60 dB. The max avoids dividing by zero when the attack
  // fills the whole length.
  return static_cast<float>(std::exp(-6.9 * (t - attack) / std::max(1e-6, length - attack)));
}

// Attack, hold, release: a note with a body.
float Ahr(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  if (t < attack + hold) return 1;
  // Linear fall to 0. The three phases should add up to the tone's length, as in Door (0.05 + 0.3
  // + 0.1 = 0.45); a longer envelope is cut off while still sounding.
  const double r = (t - attack - hold) / release;
  return r >= 1 ? 0.0f : static_cast<float>(1 - r);
}

// A tone whose frequency moves from f0 to f1 (exponentially) over its length.
void Tone(Wave& w, int rate, double start, double length, double f0, double f1, Shape shape, float gain,
          const std::function<float(double)>& envelope, double vibratoHz = 0, double vibratoDepth = 0) {
  const int first = Frames(start, rate);
  const int n = Frames(length, rate);
  // The wave grows to fit but never shrinks, and samples are added to what is there, so a recipe
  // can layer sounds at any start time.
  if (static_cast<int>(w.size()) < first + n) w.resize(first + n, 0.0f);
  // Phase is summed frame by frame because the frequency changes; computing it as frequency times
  // time would give the wrong pitch during a glide.
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = t / length;
    // Equal times give equal pitch ratios: 900 to 1400 Hz passes about 1122 Hz halfway. Both
    // frequencies must be above zero.
    double f = f0 * std::pow(f1 / f0, u);
    // The depth is a fraction of the current frequency, so 0.08 swings the pitch 8 % up and down.
    if (vibratoHz > 0) f *= 1 + vibratoDepth * std::sin(2 * kPi * vibratoHz * t);
    phase += f / rate;
    w[first + i] += gain * envelope(t) * Osc(shape, phase);
  }
}

// Noise through a one-pole low-pass whose cut-off moves from c0 to c1 (Hz).
void NoiseBurst(Wave& w, int rate, double start, double length, double c0, double c1, float gain,
                const std::function<float(double)>& envelope, unsigned seed) {
  Noise noise(seed);
  const int first = Frames(start, rate);
  const int n = Frames(length, rate);
  if (static_cast<int>(w.size()) < first + n) w.resize(first + n, 0.0f);
  float y = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double cut = c0 * std::pow(c1 / c0, t / length);
    // Share of the gap to the new noise sample that the filter closes per frame. At 44100 Hz a
    // cut-off of 6000 gives about 0.57 and 300 about 0.04, so a falling cut-off also makes the
    // burst quieter.
    const float a = static_cast<float>(1 - std::exp(-2 * kPi * cut / rate));
    y += a * (noise() - y);
    // The envelope is applied after the filter, so the filter cannot smear a sharp attack.
    w[first + i] += gain * envelope(t) * y;
  }
}

// Scales the loudest sample to the given peak. Gains inside a recipe therefore only set the
// balance between its layers, not the final loudness.
void Normalize(Wave& w, float peak) {
  float m = 0;
  for (float s : w) m = std::max(m, std::abs(s));
  // A silent or empty wave stays as it is; scaling it would divide by zero.
  if (m > 0)
    for (float& s : w) s *= peak / m;
}

// Short fades at both ends so one-shots start and stop without a click.
void Edges(Wave& w, int rate) {
  // At most half the wave, so the two fades never overlap in a very short sound. An empty wave
  // gives 0 and skips the loop.
  const int n = std::min<int>(Frames(0.003, rate), static_cast<int>(w.size() / 2));
  for (int i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / n;
    w[i] *= g;
    w[w.size() - 1 - i] *= g;
  }
}

// MIDI note 69 is 440 Hz and every 12 steps double the frequency, so 81 gives 880 Hz.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// ---------------------------------------------------------------- recipes

Wave Button() {
  Wave w;
  Tone(w, kRate, 0, 0.07, 900, 1400, Shape::Sine, 1.0f, [](double t) { return Pluck(t, 0.07, 0.002); });
  // The last argument is the noise seed. The recipes use different seeds, so no two bursts share
  // the same noise.
  NoiseBurst(
      w, kRate, 0, 0.01, 6000, 3000, 0.3f, [](double t) { return Pluck(t, 0.01, 0.0005); }, 1);
  return w;
}

Wave Step() {
  Wave w;
  NoiseBurst(
      w, kRate, 0, 0.08, 1800, 300, 1.0f, [](double t) { return Pluck(t, 0.08, 0.003); }, 2);
  Tone(w, kRate, 0, 0.08, 140, 90, Shape::Sine, 0.6f, [](double t) { return Pluck(t, 0.08, 0.003); });
  return w;
}

Wave Door() {
  Wave w;
  // A creaking hinge: a buzzy tone whose pitch wobbles, then the door settles with a thud.
  Tone(
      w, kRate, 0, 0.45, 190, 260, Shape::Saw, 0.35f, [](double t) { return Ahr(t, 0.05, 0.3, 0.1); }, 9,
      0.08);
  NoiseBurst(
      w, kRate, 0, 0.45, 2500, 1500, 0.15f, [](double t) { return Ahr(t, 0.05, 0.3, 0.1); }, 3);
  // The thud starts 0.03 s before the creak ends, so there is no gap between them. It stretches
  // the wave to 0.6 s.
  Tone(w, kRate, 0.42, 0.18, 90, 55, Shape::Sine, 0.9f, [](double t) { return Pluck(t, 0.18, 0.004); });
  NoiseBurst(
      w, kRate, 0.42, 0.12, 900, 200, 0.5f, [](double t) { return Pluck(t, 0.12, 0.002); }, 4);
  return w;
}

// A one-second hum that loops seamlessly: whole cycles of 60 and 120 Hz, crackles inside the loop.
Wave ElectricLoop() {
  // Exactly one second of frames, so any whole-number frequency, the 180 Hz layer included, ends
  // where it began.
  const int n = kRate;
  Wave w(n, 0.0f);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    w[i] = 0.35f * Osc(Shape::Saw, 60 * t) + 0.2f * Osc(Shape::Square, 120 * t) +
           0.1f * Osc(Shape::Sine, 180 * t);
  }
  std::mt19937 gen(5);
  // The latest crackle starts before 0.9 s and lasts 0.04 s, so it has died away before the loop
  // point.
  std::uniform_real_distribution<double> when(0.02, 0.9);
  for (int k = 0; k < 7; ++k) {
    const double start = when(gen);
    NoiseBurst(
        w, kRate, start, 0.04, 8000, 2000, 0.5f, [](double t) { return Pluck(t, 0.04, 0.001); }, 10 + k);
  }
  w.resize(n);
  return w;
}

// A higher variant is longer, is gated faster and starts its buzz higher: 0.3 s, 40 Hz and 220 Hz
// for 0, but 0.46 s, 70 Hz and 340 Hz for 2.
Wave Shock(int variant) {
  Wave w;
  const double length = 0.3 + 0.08 * variant;
  const double buzz = 40 + 15 * variant;
  // A zap: noise gated by a fast square, sweeping down, over a falling buzz.
  Noise noise(20 + variant);
  const int n = Frames(length, kRate);
  w.assign(n, 0.0f);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Noise passes in full for half of each gate cycle and at a quarter for the other half. The
    // squared time term speeds the gate up: variant 0 goes from 40 to 52 cycles a second over its
    // 0.3 s.
    const double gate = Osc(Shape::Square, buzz * t * (1 + 0.5 * t)) > 0 ? 1.0 : 0.25;
    w[i] = static_cast<float>(0.6 * gate * noise()) * Pluck(t, length, 0.002);
  }
  Tone(w, kRate, 0, length, 220 + 60 * variant, 70, Shape::Saw, 0.5f,
       [=](double t) { return Pluck(t, length, 0.002); });
  return w;
}

Wave Eat() {
  Wave w;
  // Three bites 0.11 s apart, each with its own seed so they differ, and with tones starting lower
  // each time: 300, 260, 220 Hz.
  for (int k = 0; k < 3; ++k) {
    const double at = 0.11 * k;
    NoiseBurst(
        w, kRate, at, 0.07, 3000, 700, 1.0f, [](double t) { return Pluck(t, 0.07, 0.002); }, 30 + k);
    Tone(w, kRate, at, 0.05, 300 - 40 * k, 200, Shape::Triangle, 0.4f,
         [](double t) { return Pluck(t, 0.05, 0.002); });
  }
  Tone(w, kRate, 0.34, 0.12, 700, 1100, Shape::Sine, 0.5f, [](double t) { return Ahr(t, 0.01, 0.05, 0.06); });
  return w;
}

// A meow: a buzzy voice whose pitch rises and falls, with a vowel-like upper partial.
Wave Meow(double f0, double fPeak, double f1, double length) {
  const int n = Frames(length, kRate);
  Wave w(n, 0.0f);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = t / length;
    // Two straight lines that meet at the peak, 35 % of the way in. For 620, 760, 420 over 0.7 s
    // the peak comes at 0.245 s.
    const double f = u < 0.35 ? f0 + (fPeak - f0) * (u / 0.35) : fPeak + (f1 - fPeak) * ((u - 0.35) / 0.65);
    phase += f * (1 + 0.015 * std::sin(2 * kPi * 6 * t)) / kRate;
    // The sine is back at zero at five sixths of the length, so the upper partial is silent for
    // the last sixth.
    const double open = std::sin(kPi * std::min(1.0, u * 1.2));  // "m-e-o-w": the mouth opens then closes
    // Tripling the running phase keeps the partial locked to the voice through the glide and
    // vibrato.
    const float voice =
        0.6f * Osc(Shape::Saw, phase) + 0.4f * static_cast<float>(open) * Osc(Shape::Sine, 3 * phase);
    // The phases add up to exactly the length. The release stays positive only for meows longer
    // than 0.075 s.
    w[i] = voice * Ahr(t, 0.03, length * 0.6, length * 0.4 - 0.03);
  }
  // Soften the saw's edge with a one-pole low-pass.
  float y = 0;
  // The fixed 0.25 puts the cut-off near 2 kHz at the effects rate; another rate would move it.
  for (float& s : w) {
    y += 0.25f * (s - y);
    s = y;
  }
  return w;
}

Wave Lose() {
  Wave w;
  // Three falling semitones, each sagging 2 % in pitch. The long last note starts at 0.9 s, just
  // as the third ends.
  const int notes[] = {67, 66, 65};
  for (int k = 0; k < 3; ++k)
    Tone(
        w, kRate, 0.3 * k, 0.3, Note(notes[k]), Note(notes[k]) * 0.98, Shape::Triangle, 0.8f,
        [](double t) { return Ahr(t, 0.01, 0.2, 0.09); }, 5, 0.01);
  Tone(
      w, kRate, 0.9, 0.7, Note(64), Note(63), Shape::Triangle, 0.8f,
      [](double t) { return Ahr(t, 0.01, 0.4, 0.29); }, 5, 0.02);
  return w;
}

Wave Win1() {
  Wave w;
  const int notes[] = {72, 76, 79, 84};
  // Notes start 0.09 s apart but ring for 0.35 s, so the arpeggio piles up into a chord.
  for (int k = 0; k < 4; ++k)
    Tone(w, kRate, 0.09 * k, 0.35, Note(notes[k]), Note(notes[k]), Shape::Square, 0.4f,
         [](double t) { return Pluck(t, 0.35, 0.004); });
  return w;
}

Wave Win2() {
  Wave w;
  for (int midi : {72, 76, 79, 84})
    Tone(
        w, kRate, 0, 0.9, Note(midi), Note(midi), Shape::Triangle, 0.35f,
        [](double t) { return Ahr(t, 0.02, 0.45, 0.43); }, 7, 0.004);
  std::mt19937 gen(40);
  std::uniform_int_distribution<int> pick(0, 3);
  // The chord's notes two octaves up. Start and end pitch are drawn separately, so a sparkle may
  // glide between two of them or hold one.
  const int sparkle[] = {96, 100, 103, 108};
  for (int k = 0; k < 8; ++k)
    Tone(w, kRate, 0.05 + 0.09 * k, 0.12, Note(sparkle[pick(gen)]), Note(sparkle[pick(gen)]), Shape::Sine,
         0.2f, [](double t) { return Pluck(t, 0.12, 0.002); });
  return w;
}

Wave Teleport() {
  Wave w;
  Tone(
      w, kRate, 0, 0.6, 300, 1800, Shape::Sine, 0.6f, [](double t) { return Ahr(t, 0.02, 0.45, 0.13); }, 14,
      0.05);
  // Starts and ends at 1.5 times the first tone, so the pair climbs a fifth apart; the different
  // vibrato rates make them shimmer against each other.
  Tone(
      w, kRate, 0, 0.6, 450, 2700, Shape::Triangle, 0.3f, [](double t) { return Ahr(t, 0.02, 0.45, 0.13); },
      11, 0.06);
  return w;
}

Wave Coin() {
  Wave w;
  Tone(w, kRate, 0, 0.07, Note(83), Note(83), Shape::Square, 0.5f,
       [](double t) { return Ahr(t, 0.002, 0.06, 0.008); });
  Tone(w, kRate, 0.07, 0.22, Note(88), Note(88), Shape::Square, 0.5f,
       [](double t) { return Pluck(t, 0.22, 0.002); });
  return w;
}

Wave Chest() {
  Wave w;
  Tone(
      w, kRate, 0, 0.25, 160, 230, Shape::Saw, 0.3f, [](double t) { return Ahr(t, 0.02, 0.15, 0.08); }, 8,
      0.06);
  const int notes[] = {79, 83, 86, 91};
  for (int k = 0; k < 4; ++k)
    Tone(w, kRate, 0.22 + 0.07 * k, 0.4, Note(notes[k]), Note(notes[k]), Shape::Sine, 0.45f,
         [](double t) { return Pluck(t, 0.4, 0.003); });
  return w;
}

Wave Explosion() {
  Wave w;
  NoiseBurst(
      w, kRate, 0, 0.9, 4000, 120, 1.0f, [](double t) { return Pluck(t, 0.9, 0.004); }, 50);
  Tone(w, kRate, 0, 0.7, 70, 28, Shape::Sine, 0.9f, [](double t) { return Pluck(t, 0.7, 0.004); });
  return w;
}

// ---------------------------------------------------------------- the theme loop

// Four seconds at 120 beats a minute: a sneaking pizzicato bass, a staccato tiptoe tune and soft
// ticks. Every note ends inside the loop, so it repeats without a seam.
Wave Theme() {
  // Every call here must use this rate, and the recipe table must name the same one, or the loop
  // plays at the wrong speed and pitch.
  const int rate = kThemeRate;
  const double beat = 0.5, eighth = beat / 2;
  Wave w(Frames(8 * beat, rate), 0.0f);
  const int bass[] = {40, 47, 43, 47, 45, 47, 43, 35};  // E2 B2 G2 B2 A2 B2 G2 B1
  for (int k = 0; k < 8; ++k)
    Tone(w, rate, k * beat, 0.4, Note(bass[k]), Note(bass[k]), Shape::Triangle, 0.55f,
         [](double t) { return Pluck(t, 0.4, 0.004); });
  // The tune, in eighths (0 = rest).
  const int tune[16] = {64, 0, 67, 68, 0, 64, 0, 0, 71, 70, 0, 67, 0, 64, 66, 0};
  for (int k = 0; k < 16; ++k)
    if (tune[k])
      Tone(w, rate, k * eighth, 0.2, Note(tune[k]), Note(tune[k]), Shape::Square, 0.22f,
           [](double t) { return Ahr(t, 0.004, 0.05, 0.12); });
  // Odd eighths, the off-beats, tick twice as loud; even ones come 10 ms late.
  for (int k = 0; k < 16; ++k)
    NoiseBurst(
        w, rate, k * eighth + (k % 2 ? 0.0 : 0.01), 0.03, 9000, 6000, k % 2 ? 0.12f : 0.06f,
        [](double t) { return Pluck(t, 0.03, 0.001); }, 60 + k);
  // Changes nothing while all notes end in time (the last bass note stops at 3.9 s). A longer note
  // added later would be cut here instead of lengthening the loop.
  w.resize(Frames(8 * beat, rate));
  return w;
}

// ---------------------------------------------------------------- file writing

bool WriteWav(const std::filesystem::path& file, const Wave& w, int rate) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(w.size() * 2);
  // WAV numbers are little-endian; writing the bytes lowest first gives that on any machine.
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
  // Counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  u32(36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame and bits per sample. All three follow from 16-bit mono
  // and must change together with the sample format.
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  // Without the clamp a sample beyond full scale would wrap round to the opposite sign. Scaling by
  // 32767 keeps both ends in range.
  for (float s : w)
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  // A failed write leaves the stream in a failed state, so this one check covers the writes above.
  return static_cast<bool>(out);
}

struct Recipe {
  const char* file;
  std::function<Wave()> make;
  float peak;
  bool loop;  // loops keep their ends as they are
  // Must be the rate the recipe rendered at: it sets the fade length and goes into the file's
  // header.
  int rate = kRate;
};

}  // namespace

// ---------------------------------------------------------------- main

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : TIPTOE_SOUNDS_DIR;
  std::error_code ec;
  // With an error code, failure is reported below instead of thrown. A folder that already exists
  // is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  const std::vector<Recipe> recipes = {
      {"theme.wav", Theme, 0.6f, true, kThemeRate},
      {"button.wav", Button, 0.7f, false},
      {"step.wav", Step, 0.5f, false},
      {"door.wav", Door, 0.7f, false},
      {"electric.wav", ElectricLoop, 0.5f, true},
      {"shock1.wav", [] { return Shock(0); }, 0.75f, false},
      {"shock2.wav", [] { return Shock(1); }, 0.75f, false},
      {"shock3.wav", [] { return Shock(2); }, 0.75f, false},
      {"eat.wav", Eat, 0.7f, false},
      {"meow1.wav", [] { return Meow(620, 760, 420, 0.7); }, 0.7f, false},   // the sad meow
      {"meow2.wav", [] { return Meow(520, 900, 820, 0.45); }, 0.7f, false},  // the curious meow
      {"lose.wav", Lose, 0.7f, false},
      {"win1.wav", Win1, 0.7f, false},
      {"win2.wav", Win2, 0.6f, false},
      {"teleport.wav", Teleport, 0.7f, false},
      {"coin.wav", Coin, 0.6f, false},
      {"chest.wav", Chest, 0.7f, false},
      {"explosion.wav", Explosion, 0.85f, false},
  };
  int failures = 0;
  for (const Recipe& r : recipes) {
    Wave w = r.make();
    Normalize(w, r.peak);
    // Fades come after levelling and can only lower samples, so the peak still holds. On a loop
    // they would leave a dip at each repeat.
    if (!r.loop) Edges(w, r.rate);
    const auto file = dir / r.file;
    if (!WriteWav(file, w, r.rate)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
      // One file that cannot be written does not stop the rest; the exit status reports it at the
      // end.
      ++failures;
      continue;
    }
    // The 44 added to the sample bytes is the size of the header WriteWav puts in front.
    std::printf("%-14s %5.2f s  %6zu bytes\n", r.file, static_cast<double>(w.size()) / r.rate,
                w.size() * 2 + 44);
  }
  return failures ? 1 : 0;
}
