// Engine core costs: copying templates, one frame over many components, and routine resumption.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace {

struct EmptyHooks : engine::Component {
  float value = 0;
  void Update() override {}
  void FixedUpdate() override {}
  void LateUpdate() override {}
};

void RegisterBenchTypes() {
  engine::RegisterComponent<EmptyHooks>("BenchEmptyHooks").Field("value", &EmptyHooks::value);
}

// Creating objects from a template with five components, as a level fills with props.
void BM_InstantiateTemplate(benchmark::State& state) {
  RegisterBenchTypes();
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  const int count = static_cast<int>(state.range(0));
  nlohmann::json comps = nlohmann::json::array();
  for (int i = 0; i < 5; ++i) comps.push_back({{"type", "BenchEmptyHooks"}, {"value", i}});
  nlohmann::json doc = {{"objects", {{{"name", "Prop"}, {"components", comps}}}}};
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Runtime rt;
      rt.GetResources().Register("Prefabs/Prop", doc);
      const engine::Template* tpl = rt.GetResources().LoadTemplate("Prefabs/Prop");
      state.ResumeTiming();
      for (int i = 0; i < count; ++i) rt.GetResources().Instantiate(*tpl);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InstantiateTemplate)->Arg(10000)->Unit(benchmark::kMillisecond);

// One frame over N components whose hooks are empty: the engine's own cost per component and hook.
void BM_FrameOverComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Runtime rt;
  for (int i = 0; i < count / 10; ++i) {
    auto& o = rt.CreateObject("O");
    for (int k = 0; k < 10; ++k) o.AddComponent<EmptyHooks>();
  }
  rt.StepFrames(3);
  for (auto _ : state) rt.Step();
  // Items are hook calls: Update and LateUpdate every frame, FixedUpdate on 5 frames of 6.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count * (2.0 + 5.0 / 6.0)));
}
BENCHMARK(BM_FrameOverComponents)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
