// Signal: listener order, removal while raising, and faults that travel to the raiser.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/gui/Signal.h"

using engine::Signal;

namespace {

// Raises signals whose listeners change the listener list or throw, and reads from captured
// variables which listeners ran and in what order. One case adds and removes listeners during a
// raise; the other lets a listener throw and then uses the same signal again.
TEST(SignalTest, ListenersRunInOrderAndMayRemoveThemselves) {
  Signal<int> signal;
  std::vector<int> heard;
  // Declared ahead of the listener that captures it by reference: the id exists once AddListener
  // returns and is read later, during the raise.
  int once = 0;
  signal.AddListener([&](int v) { heard.push_back(v); });
  once = signal.AddListener([&](int v) {
    heard.push_back(v * 10);
    signal.RemoveListener(once);
  });
  signal.AddListener([&](int v) {
    heard.push_back(v * 100);
    signal.AddListener([&](int w) { heard.push_back(-w); });  // heard from the next raise on
  });
  signal.Invoke(1);
  EXPECT_EQ(heard, (std::vector<int>{1, 10, 100}));
  heard.clear();
  signal.Invoke(2);
  EXPECT_EQ(heard, (std::vector<int>{2, 200, -2}));
  // Three added, one removed itself, and each of the two raises added one more: 3 - 1 + 2 = 4.
  EXPECT_EQ(signal.ListenerCount(), 4);
  signal.RemoveAllListeners();
  heard.clear();
  signal.Invoke(3);
  EXPECT_TRUE(heard.empty());
}

TEST(SignalTest, AFaultEndsTheRaiseAndReachesTheRaiser) {
  Signal<> signal;
  int after = 0;
  signal.AddListener([] { throw std::runtime_error("listener fault"); });
  signal.AddListener([&] { ++after; });
  EXPECT_THROW(signal.Invoke(), std::runtime_error);
  EXPECT_EQ(after, 0);
  // The signal still works afterwards.
  signal.RemoveAllListeners();
  signal.AddListener([&] { ++after; });
  signal.Invoke();
  EXPECT_EQ(after, 1);
}

}  // namespace
