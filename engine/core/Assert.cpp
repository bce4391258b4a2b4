// Assert: the exception of a failed TIPTOE_ASSERT (the hook boundary that catches it writes its line).
#include "engine/core/Assert.h"

namespace engine {

void AssertionFailed(const char* condition, const std::string& message, const char* file, int line) {
  throw ProgrammingError("programming mistake: " + message + " (" + condition + " is false at " + file + ":" +
                         std::to_string(line) + ")");
}

}  // namespace engine
