// Assert: TIPTOE_ASSERT for programming mistakes, the tier below data problems. A data or
// outside-world problem gets a log line and a safe value; a broken invariant of the engine's own use
// (a frame stepped from inside a frame, runtimes ended out of order) is a bug in the calling code.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// What a failed assertion throws: the hook boundary logs it like any other fault
// (A1b), a test sees it as an exception. Inside a destructor it ends the program, as it must.
class ProgrammingError : public std::logic_error {
 public:
  explicit ProgrammingError(const std::string& what) : std::logic_error(what) {}
};

[[noreturn]] void AssertionFailed(const char* condition, const std::string& message, const char* file,
                                  int line);

}  // namespace engine

// Checked in every build, optimised ones included: each check is one branch on a cold path.
#define TIPTOE_ASSERT(condition, message)                                                 \
  do {                                                                                    \
    if (!(condition)) ::engine::AssertionFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
