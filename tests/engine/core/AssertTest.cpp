// AssertTest: the engine's own invariants stop a programming mistake where it is made (a frame
// stepped from inside a frame is refused at the hook boundary, A1b), and runtimes that end in any
// order never leave a freed one current.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

using namespace engine;

struct Restepper : Component {
  int updates = 0;
  void Update() override {
    ++updates;
    GetRuntime().Step();
  }
};

TEST(Assert, ASteppedFrameInsideAFrameIsRefusedAndTheFrameGoesOn) {
  Runtime rt;
  LogCapture log;
  auto* r = rt.CreateObject("R").AddComponent<Restepper>();
  rt.StepFrames(2);
  EXPECT_EQ(r->updates, 2) << "each frame ran its hook once; the inner step never ran";
  EXPECT_EQ(rt.FrameCount(), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "programming mistake: Runtime::Step() called from inside a frame"));
}

TEST(Assert, AFailedAssertionThrowsItsMessageAndPlace) {
  try {
    TIPTOE_ASSERT(1 + 1 == 3, "arithmetic holds");
    FAIL() << "no exception";
  } catch (const ProgrammingError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("programming mistake: arithmetic holds (1 + 1 == 3 is false at "), std::string::npos)
        << what;
    EXPECT_NE(what.find("AssertTest.cpp:"), std::string::npos) << what;
  }
}

// Replacing a runtime by a newer one makes the newer before the older ends: the current runtime is
// always the newest live one, never a freed one.
TEST(Assert, RuntimesMayEndInAnyOrderAndTheCurrentOneIsTheNewestLive) {
  auto first = std::make_unique<Runtime>();
  auto second = std::make_unique<Runtime>();
  EXPECT_EQ(Runtime::TryCurrent(), second.get());
  first.reset();
  EXPECT_EQ(Runtime::TryCurrent(), second.get());
  first = std::make_unique<Runtime>();
  EXPECT_EQ(Runtime::TryCurrent(), first.get());
  first.reset();
  EXPECT_EQ(Runtime::TryCurrent(), second.get());
  second.reset();
  EXPECT_EQ(Runtime::TryCurrent(), nullptr);
}

}  // namespace
