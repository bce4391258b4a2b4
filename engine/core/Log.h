// Log: the engine's three-level log, with a capture that tests use to read what was written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// Lines below this level are not echoed to stderr (captures still see them). Default: Info.
void SetEchoLevel(LogLevel level);
}  // namespace Log

// While a capture lives, every line is also recorded in it; the newest capture only. Lines are not
// echoed to stderr while a quiet capture is active, so test output stays readable.
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // True when some recorded line contains the text (at the level, when one is given).
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogEntry> entries_;
  LogCapture* previous_;
  bool quiet_;
};

}  // namespace engine
