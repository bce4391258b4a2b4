// Log: writes lines to stderr with their level and feeds the innermost active capture.
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Head of a chain of live captures linked through previous_; null when none is alive, and then
// lines go only to stderr.
LogCapture* gCapture = nullptr;
LogLevel gEchoLevel = LogLevel::Info;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  // The comparison relies on LogLevel being declared from least to most severe.
  bool echo = level >= gEchoLevel;
  if (gCapture) {
    // Recorded before the echo decision takes effect, so a capture also holds lines below
    // gEchoLevel.
    gCapture->entries_.push_back({level, std::string(text)});
    if (gCapture->quiet_) echo = false;
  }
  if (echo) {
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetEchoLevel(LogLevel level) { gEchoLevel = level; }
}  // namespace Log

// previous_ takes the old head before the body replaces it, which lets captures nest.
LogCapture::LogCapture(bool quiet) : previous_(gCapture), quiet_(quiet) { gCapture = this; }

// Captures must be destroyed in reverse order of creation, or gCapture would be set to one that is
// out of turn.
LogCapture::~LogCapture() { gCapture = previous_; }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& e : entries_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& e : entries_)
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.level == level) ++n;
  return n;
}

}  // namespace engine
