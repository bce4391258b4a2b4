// Synth: the signal pieces the game's sound effects are made of: band-limited tones (sums of
// the harmonics that fit below half the sample rate, so nothing folds back as aliasing), filtered
// noise, envelopes, click-free edges and loudness measures.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Wave = std::vector<float>;
using Envelope = std::function<float(double)>;

enum class Shape { Sine, Triangle, Square, Saw };

int Frames(double seconds, int rate = kRate);
double Note(int midi);

// One sample of a band-limited wave of the given shape at `phase` (in cycles) and frequency `f`:
// only the harmonics below the Nyquist limit sound, the top ones faded out as they approach it,
// so a sweep never switches a harmonic on or off abruptly.
float BandLimited(Shape shape, double phase, double f, int rate = kRate);

// A deterministic noise source: the same recipe always gives the same file (our own draw from
// the generator's bits, so every standard library gives the same noise).
class Noise {
 public:
  explicit Noise(unsigned seed) : gen_(seed) {}
  float operator()() { return static_cast<float>(gen_() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

 private:
  std::mt19937 gen_;
};

// Attack then exponential decay to about -60 dB at the end.
float Pluck(double t, double length, double attack = 0.005);
// Attack, hold, release: a note with a body.
float Ahr(double t, double attack, double hold, double release);

// Adds a tone whose frequency moves from f0 to f1 (exponentially) over its length.
void Tone(Wave& w, double start, double length, double f0, double f1, Shape shape, float gain,
          const Envelope& envelope, double vibratoHz = 0, double vibratoDepth = 0);
// Adds noise through a one-pole low-pass whose cut-off moves from c0 to c1 (Hz).
void NoiseBurst(Wave& w, double start, double length, double c0, double c1, float gain,
                const Envelope& envelope, unsigned seed);

// Fades both ends in and out over `seconds` (a quadratic ramp, never above a straight one), so a
// one-shot starts and stops without a click.
void Edges(Wave& w, double seconds);

// The loudest short stretch: the highest RMS over windows of `window` seconds (hop a quarter of
// it), the measure effects are levelled by; and the RMS of the whole (for loops and music).
double ShortTermRms(const Wave& w, double window = 0.1, int rate = kRate);
double Rms(const Wave& w);
double Peak(const Wave& w);
double Db(double amplitude);
// Scales the wave so that its ShortTermRms is `target`.
void Level(Wave& w, double target);

// Leaves samples under 2/3 of `ceiling` as they are and bends louder ones smoothly towards the
// ceiling, which no sample reaches.
void SoftLimit(Wave& w, double ceiling);

// Power of the wave at frequency `f` (Goertzel), normalised by the length: a sine of amplitude A
// reads A^2 / 4.
double PowerAt(const Wave& w, double f, int rate = kRate);

}  // namespace soundgen
