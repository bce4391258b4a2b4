// The runtime calls a per-frame hook only on components whose type defines it: a type that
// overrides none is never called, an override inherited from a base counts, and a type made by
// name from the registry is called as one made in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

std::vector<std::string>* journal = nullptr;

struct Quiet : engine::Component {};
struct Ticks : engine::Component {
  void Update() override { journal->push_back("Ticks Update"); }
};
struct LateOnly : engine::Component {
  void LateUpdate() override { journal->push_back("LateOnly LateUpdate"); }
};
struct InheritsTicks : Ticks {};  // defines nothing itself: its base's Update is its own
struct Stepper : engine::Component {
  void FixedUpdate() override { journal->push_back("Stepper FixedUpdate"); }
};

static_assert(engine::FrameHooksOf<Quiet>() == 0);
static_assert(engine::FrameHooksOf<Ticks>() == engine::kUpdateHook);
static_assert(engine::FrameHooksOf<LateOnly>() == engine::kLateUpdateHook);
static_assert(engine::FrameHooksOf<InheritsTicks>() == engine::kUpdateHook);
static_assert(engine::FrameHooksOf<Stepper>() == engine::kFixedUpdateHook);

TEST(FrameHookDispatch, EachHookReachesTheComponentsThatDefineItInCreationOrder) {
  std::vector<std::string> lines;
  journal = &lines;
  engine::RegisterComponent<Stepper>("Test.Stepper");
  {
    engine::RuntimeOptions o;
    o.frameLength = 0.02;  // one fixed step a frame
    engine::Runtime rt(o);
    engine::SceneObject& a = rt.CreateObject("A");
    a.AddComponent<Quiet>();
    a.AddComponent<LateOnly>();
    a.AddComponent<InheritsTicks>();
    ASSERT_NE(a.AddComponent("Test.Stepper"), nullptr);
    engine::SceneObject& b = rt.CreateObject("B");
    engine::Component* doomed = b.AddComponent<Ticks>();
    rt.Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"Stepper FixedUpdate", "Ticks Update", "Ticks Update",
                                               "LateOnly LateUpdate"}));
    lines.clear();
    rt.DestroyImmediate(*doomed);
    rt.Step();
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Stepper FixedUpdate", "Ticks Update", "LateOnly LateUpdate"}));
  }
  journal = nullptr;
}

}  // namespace
