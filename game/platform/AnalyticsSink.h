// AnalyticsSink: where analytics events go (named events, optionally with one integer parameter).
#pragma once

#include <string_view>

// The service itself is outside the game; the analytics manager reports through the installed
// sink: AnalyticsFile (JSON lines in the data folder) in desktop and headless runs, a recorder in
// tests. Without one, events are dropped.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, std::string_view parameter, int value) = 0;

  // Not owned; nullptr drops events.
  static void Install(AnalyticsSink* sink) { installed_ = sink; }
  static AnalyticsSink* Installed() { return installed_; }

 private:
  static inline AnalyticsSink* installed_ = nullptr;
};
