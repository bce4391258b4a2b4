// bench_tween: cost of advancing live tweens each frame (values, transform moves, sequences, a
// whole runtime frame), reported as time per tween per frame; and of evaluating ease curves.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

constexpr int kTweens = 1000;

void PerTween(benchmark::State& state, int tweens) {
  state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * tweens,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Floats through a getter and a setter, endless yoyo, so every frame does the full work.
void BM_FloatTweens(benchmark::State& state) {
  Runtime runtime;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + i * 0.001f)
        .SetLoops(-1, LoopType::Yoyo);
  }
  runtime.Step();  // starts them and sets the frame delta the manager reads
  TweenManager& manager = runtime.GetService<TweenManager>();
  for (auto _ : state) {
    manager.Update();
    benchmark::DoNotOptimize(values.data());
  }
  PerTween(state, kTweens);
}
BENCHMARK(BM_FloatTweens);

// World-position moves of 1,000 objects, half of them children (their parent's pose is read).
void BM_TransformMoves(benchmark::State& state) {
  Runtime runtime;
  Transform& parent = runtime.CreateObject("parent").GetTransform();
  for (int i = 0; i < kTweens; ++i) {
    SceneObject& o = i % 2 ? runtime.CreateObject("o", parent) : runtime.CreateObject("o");
    Tweens::Move(o.GetTransform(), {1.0f + i, 2, 3}, 1.0f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  runtime.Step();
  TweenManager& manager = runtime.GetService<TweenManager>();
  for (auto _ : state) manager.Update();
  PerTween(state, kTweens);
}
BENCHMARK(BM_TransformMoves);

// 250 sequences of four tweens each (1,000 held tweens), looping.
void BM_Sequences(benchmark::State& state) {
  Runtime runtime;
  for (int i = 0; i < kTweens / 4; ++i) {
    Transform& t = runtime.CreateObject("tile").GetTransform();
    Tweens::NewSequence()
        .Append(Tweens::MoveLocalY(t, 0.1f, 0.1f).SetEase(Ease::Flash))
        .Append(Tweens::Rotate(t, {0, 90, 0}, 0.2f, RotateMode::WorldAxisAdd).SetEase(Ease::InFlash))
        .Join(Tweens::Scale(t, 1.2f, 0.2f))
        .Append(Tweens::MoveLocalY(t, 0.0f, 0.1f).SetEase(Ease::Flash))
        .SetLoops(-1);
  }
  runtime.Step();
  TweenManager& manager = runtime.GetService<TweenManager>();
  for (auto _ : state) manager.Update();
  PerTween(state, kTweens);
}
BENCHMARK(BM_Sequences);

// A whole headless runtime frame with 1,000 live tweens and nothing else to do.
void BM_RuntimeFrame(benchmark::State& state) {
  Runtime runtime;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) runtime.Step();
  PerTween(state, kTweens);
}
BENCHMARK(BM_RuntimeFrame);

void BM_EvaluateEase(benchmark::State& state) {
  const Ease ease = static_cast<Ease>(state.range(0));
  float t = 0, sum = 0;
  for (auto _ : state) {
    sum += Evaluate(ease, t, 1.0f);
    t = t > 1.0f ? 0.0f : t + 0.001f;
  }
  benchmark::DoNotOptimize(sum);
  state.SetLabel(EaseName(ease));
}
BENCHMARK(BM_EvaluateEase)
    ->Arg(static_cast<int>(Ease::Linear))
    ->Arg(static_cast<int>(Ease::OutQuad))
    ->Arg(static_cast<int>(Ease::OutElastic))
    ->Arg(static_cast<int>(Ease::OutBounce))
    ->Arg(static_cast<int>(Ease::Flash));

}  // namespace

BENCHMARK_MAIN();
