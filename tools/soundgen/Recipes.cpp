// Recipes: the game's sound effects, each a few band-limited tones and noise bursts.
#include "Recipes.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

Wave Button() {
  Wave w;
  Tone(w, 0, 0.07, 900, 1400, Shape::Sine, 1.0f, [](double t) { return Pluck(t, 0.07, 0.002); });
  NoiseBurst(
      w, 0, 0.012, 6000, 3000, 0.3f, [](double t) { return Pluck(t, 0.012, 0.001); }, 1);
  return w;
}

Wave Step() {
  Wave w;
  NoiseBurst(
      w, 0, 0.08, 1800, 300, 1.0f, [](double t) { return Pluck(t, 0.08, 0.003); }, 2);
  Tone(w, 0, 0.08, 140, 90, Shape::Sine, 0.6f, [](double t) { return Pluck(t, 0.08, 0.003); });
  return w;
}

Wave Door() {
  Wave w;
  // A creaking hinge: a buzzy tone whose pitch wobbles, then the door settles with a thud.
  Tone(
      w, 0, 0.45, 190, 260, Shape::Saw, 0.35f, [](double t) { return Ahr(t, 0.05, 0.3, 0.1); }, 9, 0.08);
  NoiseBurst(
      w, 0, 0.45, 2500, 1500, 0.15f, [](double t) { return Ahr(t, 0.05, 0.3, 0.1); }, 3);
  Tone(w, 0.42, 0.18, 90, 55, Shape::Sine, 0.9f, [](double t) { return Pluck(t, 0.18, 0.004); });
  NoiseBurst(
      w, 0.42, 0.12, 900, 200, 0.5f, [](double t) { return Pluck(t, 0.12, 0.002); }, 4);
  return w;
}

// A one-second hum that loops seamlessly: whole cycles of 60, 120 and 180 Hz, crackles inside.
Wave ElectricLoop() {
  const int n = kRate;
  Wave w(n, 0.0f);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    w[i] = 0.35f * BandLimited(Shape::Saw, 60 * t, 60) + 0.2f * BandLimited(Shape::Square, 120 * t, 120) +
           0.1f * BandLimited(Shape::Sine, 180 * t, 180);
  }
  const double starts[] = {0.05, 0.17, 0.31, 0.42, 0.58, 0.71, 0.86};
  for (int k = 0; k < 7; ++k)
    NoiseBurst(
        w, starts[k], 0.04, 8000, 2000, 0.5f, [](double t) { return Pluck(t, 0.04, 0.001); }, 10 + k);
  w.resize(n);
  return w;
}

Wave Shock(int variant) {
  const double length = 0.3 + 0.08 * variant;
  const double buzz = 40 + 15 * variant;
  // A zap: noise pulsed by a soft, band-limited square sweeping up, over a falling buzz.
  Noise noise(20 + variant);
  const int n = Frames(length);
  Wave w(n, 0.0f);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = buzz * (1 + t);
    phase += f / kRate;
    const double gate = 0.625 + 0.375 * BandLimited(Shape::Square, phase, f) / 0.7;
    w[i] = static_cast<float>(0.6 * gate * noise()) * Pluck(t, length, 0.002);
  }
  // The crackle's noise is low-passed so it hisses rather than fizzes.
  float y = 0;
  for (float& s : w) {
    y += 0.45f * (s - y);
    s = y;
  }
  Tone(w, 0, length, 220 + 60 * variant, 70, Shape::Saw, 0.5f,
       [=](double t) { return Pluck(t, length, 0.002); });
  return w;
}

Wave Eat() {
  Wave w;
  for (int k = 0; k < 3; ++k) {
    const double at = 0.11 * k;
    NoiseBurst(
        w, at, 0.07, 3000, 700, 1.0f, [](double t) { return Pluck(t, 0.07, 0.002); }, 30 + k);
    Tone(w, at, 0.05, 300 - 40 * k, 200, Shape::Triangle, 0.4f,
         [](double t) { return Pluck(t, 0.05, 0.002); });
  }
  Tone(w, 0.34, 0.12, 700, 1100, Shape::Sine, 0.5f, [](double t) { return Ahr(t, 0.01, 0.05, 0.06); });
  return w;
}

// A meow: a buzzy voice whose pitch rises and falls, with a vowel-like upper partial.
Wave Meow(double f0, double fPeak, double f1, double length) {
  const int n = Frames(length);
  Wave w(n, 0.0f);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = t / length;
    const double f = u < 0.35 ? f0 + (fPeak - f0) * (u / 0.35) : fPeak + (f1 - fPeak) * ((u - 0.35) / 0.65);
    const double fNow = f * (1 + 0.015 * std::sin(2 * kPi * 6 * t));
    phase += fNow / kRate;
    const double open = std::sin(kPi * std::min(1.0, u * 1.2));  // "m-e-o-w": the mouth opens then closes
    const float voice = 0.6f * BandLimited(Shape::Saw, phase, fNow) +
                        0.4f * static_cast<float>(open) * BandLimited(Shape::Sine, 3 * phase, 3 * fNow);
    w[i] = voice * Ahr(t, 0.03, length * 0.6, length * 0.4 - 0.03);
  }
  // Soften the saw's edge with a one-pole low-pass.
  float y = 0;
  for (float& s : w) {
    y += 0.25f * (s - y);
    s = y;
  }
  return w;
}

Wave Lose() {
  Wave w;
  const int notes[] = {67, 66, 65};
  for (int k = 0; k < 3; ++k)
    Tone(
        w, 0.3 * k, 0.3, Note(notes[k]), Note(notes[k]) * 0.98, Shape::Triangle, 0.8f,
        [](double t) { return Ahr(t, 0.01, 0.2, 0.09); }, 5, 0.01);
  Tone(
      w, 0.9, 0.7, Note(64), Note(63), Shape::Triangle, 0.8f,
      [](double t) { return Ahr(t, 0.01, 0.4, 0.29); }, 5, 0.02);
  return w;
}

Wave Win1() {
  Wave w;
  const int notes[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k)
    Tone(w, 0.09 * k, 0.35, Note(notes[k]), Note(notes[k]), Shape::Square, 0.4f,
         [](double t) { return Pluck(t, 0.35, 0.004); });
  return w;
}

Wave Win2() {
  Wave w;
  for (int midi : {72, 76, 79, 84})
    Tone(
        w, 0, 0.9, Note(midi), Note(midi), Shape::Triangle, 0.35f,
        [](double t) { return Ahr(t, 0.02, 0.45, 0.43); }, 7, 0.004);
  // A sparkle of high notes: a fixed pattern, so the file never depends on a random source.
  const int sparkle[8][2] = {{96, 103}, {100, 96}, {108, 100}, {103, 108},
                             {96, 100}, {103, 96}, {100, 108}, {108, 103}};
  for (int k = 0; k < 8; ++k)
    Tone(w, 0.05 + 0.09 * k, 0.12, Note(sparkle[k][0]), Note(sparkle[k][1]), Shape::Sine, 0.2f,
         [](double t) { return Pluck(t, 0.12, 0.002); });
  return w;
}

Wave Teleport() {
  Wave w;
  Tone(
      w, 0, 0.6, 300, 1800, Shape::Sine, 0.6f, [](double t) { return Ahr(t, 0.02, 0.45, 0.13); }, 14, 0.05);
  Tone(
      w, 0, 0.6, 450, 2700, Shape::Triangle, 0.3f, [](double t) { return Ahr(t, 0.02, 0.45, 0.13); }, 11,
      0.06);
  return w;
}

Wave Coin() {
  Wave w;
  Tone(w, 0, 0.07, Note(83), Note(83), Shape::Square, 0.5f,
       [](double t) { return Ahr(t, 0.002, 0.06, 0.008); });
  Tone(w, 0.07, 0.22, Note(88), Note(88), Shape::Square, 0.5f,
       [](double t) { return Pluck(t, 0.22, 0.002); });
  return w;
}

Wave Chest() {
  Wave w;
  Tone(
      w, 0, 0.25, 160, 230, Shape::Saw, 0.3f, [](double t) { return Ahr(t, 0.02, 0.15, 0.08); }, 8, 0.06);
  const int notes[] = {79, 83, 86, 91};
  for (int k = 0; k < 4; ++k)
    Tone(w, 0.22 + 0.07 * k, 0.4, Note(notes[k]), Note(notes[k]), Shape::Sine, 0.45f,
         [](double t) { return Pluck(t, 0.4, 0.003); });
  return w;
}

Wave Explosion() {
  Wave w;
  NoiseBurst(
      w, 0, 0.9, 4000, 120, 1.0f, [](double t) { return Pluck(t, 0.9, 0.004); }, 50);
  Tone(w, 0, 0.7, 70, 28, Shape::Sine, 0.9f, [](double t) { return Pluck(t, 0.7, 0.004); });
  return w;
}

}  // namespace

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {"button.wav", Button},
      {"step.wav", Step},
      {"door.wav", Door},
      {"electric.wav", ElectricLoop, true},
      {"shock1.wav", [] { return Shock(0); }},
      {"shock2.wav", [] { return Shock(1); }},
      {"shock3.wav", [] { return Shock(2); }},
      {"eat.wav", Eat},
      {"meow1.wav", [] { return Meow(620, 760, 420, 0.7); }},   // the sad meow
      {"meow2.wav", [] { return Meow(520, 900, 820, 0.45); }},  // the curious meow
      {"lose.wav", Lose},
      {"win1.wav", Win1},
      {"win2.wav", Win2},
      {"teleport.wav", Teleport},
      {"coin.wav", Coin},
      {"chest.wav", Chest},
      {"explosion.wav", Explosion},
  };
  return recipes;
}

Wave Render(const Recipe& recipe) {
  Wave w = recipe.make();
  if (!recipe.loop) w.resize(w.size() + static_cast<size_t>(Frames(0.005)), 0.0f);
  // Levelling and a soft limit on the few transients above the ceiling, repeated so the limit's
  // small loss of loudness is made up.
  for (int pass = 0; pass < 4; ++pass) {
    Level(w, kEffectLoudness);
    SoftLimit(w, kEffectCeiling);
  }
  // A fade of 5 ms at both ends of a one-shot: no clip starts or stops with a click.
  if (!recipe.loop) Edges(w, 0.005);
  return w;
}

}  // namespace soundgen
