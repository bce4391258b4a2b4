// bench_audio: what the mixer costs per second of sound with 16 voices playing, the figure that
// bounds the audio thread's share of a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {

std::shared_ptr<engine::AudioClip> NoiseClip(double seconds, unsigned seed) {
  engine::Random random(seed);
  std::vector<float> samples(static_cast<size_t>(seconds * engine::AudioClip::kSampleRate) * 2);
  for (float& s : samples) s = random.Range(-0.2f, 0.2f);
  return std::make_shared<engine::AudioClip>("noise", std::move(samples));
}

// Mixes one second of audio in device-sized buffers of 1024 frames.
void BM_MixOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  engine::Runtime runtime;
  auto& mixer = runtime.GetService<engine::AudioMixer>();
  for (int i = 0; i < voices; ++i) mixer.Play(NoiseClip(0.5 + 0.1 * i, i + 1), 0.5f, true);
  constexpr int kBuffer = 1024;
  std::vector<float> out(kBuffer * 2);
  const int buffers = engine::AudioClip::kSampleRate / kBuffer;
  for (auto _ : state) {
    for (int b = 0; b < buffers; ++b) {
      mixer.Mix(out.data(), kBuffer);
      benchmark::DoNotOptimize(out.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * buffers * kBuffer * voices);  // voice-frames
  state.counters["voices"] = voices;
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// The silent device's step: moving 16 voices on by one frame's worth of samples.
void BM_SilentAdvance(benchmark::State& state) {
  engine::Runtime runtime;
  auto& mixer = runtime.GetService<engine::AudioMixer>();
  for (int i = 0; i < 16; ++i) mixer.Play(NoiseClip(1.0, i + 1), 1.0f, true);
  for (auto _ : state) mixer.Advance(735);
}
BENCHMARK(BM_SilentAdvance);

}  // namespace

BENCHMARK_MAIN();
