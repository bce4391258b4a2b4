// Synth: band-limited oscillators by additive synthesis, noise, envelopes and measures.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

int Frames(double seconds, int rate) { return static_cast<int>(seconds * rate + 0.5); }

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

float BandLimited(Shape shape, double phase, double f, int rate) {
  const double p = phase - std::floor(phase);
  const double x = 2 * kPi * p;
  if (shape == Shape::Sine || f <= 0) return static_cast<float>(std::sin(x));
  const double nyquist = 0.5 * rate;
  // Harmonics fade out over the top of the band (from 15 kHz, or 0.7 of Nyquist at low rates) and
  // stop short of Nyquist itself.
  const double fadeFrom = std::min(15000.0, 0.7 * nyquist), fadeTo = 0.95 * nyquist;
  const int top = static_cast<int>(fadeTo / f);
  // sin(kx) by the recurrence s(k+1) = 2 cos(x) s(k) - s(k-1): one sine and one cosine a sample.
  const double c2 = 2 * std::cos(x);
  double sPrev = 0, s = std::sin(x), sum = 0;
  for (int k = 1; k <= top; ++k) {
    const double fk = k * f;
    const double taper = fk <= fadeFrom ? 1.0 : std::max(0.0, (fadeTo - fk) / (fadeTo - fadeFrom));
    double a = 0;
    switch (shape) {
      case Shape::Saw:  // -2/pi sum sin(kx)/k: rises from -1 to 1 over a cycle
        a = -2.0 / (kPi * k);
        break;
      case Shape::Square:  // 4/pi sum over odd k of sin(kx)/k
        a = k % 2 ? 4.0 / (kPi * k) : 0.0;
        break;
      case Shape::Triangle:  // 8/pi^2 sum over odd k of (-1)^((k-1)/2) sin(kx)/k^2
        a = k % 2 ? ((k / 2) % 2 ? -1.0 : 1.0) * 8.0 / (kPi * kPi * k * k) : 0.0;
        break;
      case Shape::Sine:
        break;
    }
    sum += a * taper * s;
    const double next = c2 * s - sPrev;
    sPrev = s;
    s = next;
  }
  if (shape == Shape::Square) return static_cast<float>(0.7 * sum);  // softened: a full square is harsh
  return static_cast<float>(sum);
}

float Pluck(double t, double length, double attack) {
  if (t < 0 || t > length) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-6.9 * (t - attack) / std::max(1e-6, length - attack)));
}

float Ahr(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  if (t < attack + hold) return 1;
  const double r = (t - attack - hold) / release;
  return r >= 1 ? 0.0f : static_cast<float>(1 - r);
}

void Tone(Wave& w, double start, double length, double f0, double f1, Shape shape, float gain,
          const Envelope& envelope, double vibratoHz, double vibratoDepth) {
  const int first = Frames(start);
  const int n = Frames(length);
  if (static_cast<int>(w.size()) < first + n) w.resize(first + n, 0.0f);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = t / length;
    double f = f0 * std::pow(f1 / f0, u);
    if (vibratoHz > 0) f *= 1 + vibratoDepth * std::sin(2 * kPi * vibratoHz * t);
    phase += f / kRate;
    w[first + i] += gain * envelope(t) * BandLimited(shape, phase, f);
  }
}

void NoiseBurst(Wave& w, double start, double length, double c0, double c1, float gain,
                const Envelope& envelope, unsigned seed) {
  Noise noise(seed);
  const int first = Frames(start);
  const int n = Frames(length);
  if (static_cast<int>(w.size()) < first + n) w.resize(first + n, 0.0f);
  float y = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double cut = c0 * std::pow(c1 / c0, t / length);
    const float a = static_cast<float>(1 - std::exp(-2 * kPi * cut / kRate));
    y += a * (noise() - y);
    w[first + i] += gain * envelope(t) * y;
  }
}

void Edges(Wave& w, double seconds) {
  const int n = std::min<int>(Frames(seconds), static_cast<int>(w.size() / 2));
  for (int i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / n;
    const float g = static_cast<float>(u * u);
    w[i] *= g;
    w[w.size() - 1 - i] *= g;
  }
}

double ShortTermRms(const Wave& w, double window, int rate) {
  const size_t n = std::max<size_t>(1, static_cast<size_t>(window * rate));
  if (w.size() <= n) return Rms(w);
  const size_t hop = std::max<size_t>(1, n / 4);
  double best = 0;
  for (size_t at = 0; at + n <= w.size(); at += hop) {
    double sum = 0;
    for (size_t i = at; i < at + n; ++i) sum += static_cast<double>(w[i]) * w[i];
    best = std::max(best, std::sqrt(sum / static_cast<double>(n)));
  }
  return best;
}

double Rms(const Wave& w) {
  if (w.empty()) return 0;
  double sum = 0;
  for (float s : w) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(w.size()));
}

double Peak(const Wave& w) {
  double m = 0;
  for (float s : w) m = std::max(m, static_cast<double>(std::abs(s)));
  return m;
}

double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-12)); }

void Level(Wave& w, double target) {
  const double now = ShortTermRms(w);
  if (now <= 0) return;
  const float g = static_cast<float>(target / now);
  for (float& s : w) s *= g;
}

void SoftLimit(Wave& w, double ceiling) {
  const double knee = ceiling * 2.0 / 3.0, room = ceiling - knee;
  for (float& s : w) {
    const double a = std::abs(static_cast<double>(s));
    if (a <= knee) continue;
    const double bent = knee + room * std::tanh((a - knee) / room);
    s = static_cast<float>(s < 0 ? -bent : bent);
  }
}

double PowerAt(const Wave& w, double f, int rate) {
  // Goertzel with a Hann window, so a strong tone's leakage does not hide a weak one.
  const size_t n = w.size();
  if (n < 2) return 0;
  const double coeff = 2 * std::cos(2 * kPi * f / rate);
  double s1 = 0, s2 = 0, windowSum = 0;
  for (size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(n - 1));
    windowSum += hann;
    const double s0 = w[i] * hann + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  return power / (windowSum * windowSum);
}

}  // namespace soundgen
