// Xvfb: the start of a command line that runs a program under xvfb-run, for the tests that draw in
// a real window on a machine without a display.
#pragma once

#include <unistd.h>

#include <string>

namespace testsupport {

// "xvfb-run -a -n N -s '-screen 0 <screen>'". Several such tests run at once under ctest, and two
// xvfb-run -a started together probe the same free display number and one of them fails to start;
// each process starts its search at a number of its own instead.
inline std::string XvfbRun(const std::string& screen) {
  const int first = 100 + static_cast<int>(::getpid() % 3000) * 3;
  return "xvfb-run -a -n " + std::to_string(first) + " -s '-screen 0 " + screen + "'";
}

}  // namespace testsupport
