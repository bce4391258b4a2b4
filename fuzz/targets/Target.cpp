// One libFuzzer program: FUZZ_TARGET names the body it runs.
#include <cstring>

#include "fuzz/FuzzBodies.h"

#define FUZZ_STRINGIFY2(x) #x
#define FUZZ_STRINGIFY(x) FUZZ_STRINGIFY2(x)

namespace {
fuzz::Body Find() {
  for (const fuzz::Target& t : fuzz::kTargets)
    if (std::strcmp(t.name, FUZZ_STRINGIFY(FUZZ_TARGET)) == 0) return t.body;
  return nullptr;
}
const fuzz::Body kBody = Find();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return kBody(data, size); }
