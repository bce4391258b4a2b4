// Options: parses the command line, refusing anything it does not know with a reason.
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/NumberText.h"

namespace app {

namespace {
// A timed run lasts at most a day of game time.
constexpr double kMaxSeconds = 24 * 60 * 60;
// The same day counted in frames at 60 a second: 86,400 * 60 = 5,184,000, well within an int.
constexpr int kMaxFrames = 24 * 60 * 60 * 60;

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return engine::ParseNumber(text, out);
  } else {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}

// Whether a window can be opened here. On Linux SDL tries other video drivers when there is no X or
// Wayland display and may "open" a window nobody sees; a run that meant to show one would then play
// on unseen and end as if it had. An explicit SDL_VIDEODRIVER is the caller's choice and is trusted.
bool DisplayAvailable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
  return true;
#endif
}

bool ParseSize(const std::string& text, int& w, int& h) {
  // Splits at the first "x": "1280x720" gives 1280 and 720. In "1280x720x2" the second part is
  // "720x2", which fails the whole-text rule. The limits are tested last, so w and h may already
  // be written when this returns false.
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
         w <= 16384 && h <= 16384;
}
}  // namespace

std::string Usage() {
  return "usage: tiptoe [options]\n"
         "  --headless          run without a window or sound device (simulated clock)\n"
         "  --frames N          stop after N frames\n"
         "  --seconds S         stop after S seconds of game time\n"
         "  --data-dir DIR      keep the save in DIR instead of the platform's folder\n"
         "  --scene NAME        start in scene NAME instead of the boot scene\n"
         "  --assets DIR        load assets from DIR (the level scenes the build compiled are\n"
         "                      still found in the build folder)\n"
         "  --window WxH        window size in pixels (default: portrait, fits the screen)\n"
         "  --screenshot FILE   save the last frame as PNG when the run ends (with --autoplay and\n"
         "                      --seconds S: the frame S seconds into play, or the last one if the\n"
         "                      levels end sooner)\n"
         "  --autoplay N        play the next N levels with their winning tracks\n"
         "  --seed N            seed of the game's random numbers\n"
         "  --remote-config FILE  remote configuration values (JSON) instead of the data folder's\n"
         "  --help              show this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // A name or path option given an empty value would be taken for one not given at all.
    auto text = [&](std::string& out) {
      if (!value(out)) return false;
      if (out.empty()) {
        r.error = a + " needs a value, not an empty one";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      int n = 0;
      if (!value(v)) return r;
      if (!ParseNumber(v, n) || n <= 0 || n > kMaxFrames)
        return r.error = "--frames needs a whole number from 1 to " + std::to_string(kMaxFrames) + ", not '" +
                         v + "'",
               r;
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return r;
      // from_chars reads "inf" and "nan" too: a run must end.
      if (!ParseNumber(v, s) || !std::isfinite(s) || !(s > 0) || s > kMaxSeconds)
        return r.error = "--seconds needs a number above 0 and at most " +
                         std::to_string(static_cast<int>(kMaxSeconds)) + ", not '" + v + "'",
               r;
      o.seconds = s;
    } else if (a == "--autoplay") {
      int n = 0;
      if (!value(v)) return r;
      if (!ParseNumber(v, n) || n <= 0)
        return r.error = "--autoplay needs a positive whole number, not '" + v + "'", r;
      o.autoplay = n;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      // The seed is an unsigned 64-bit number; a negative one is refused rather than wrapped round,
      // so the same text always names the same run.
      if (!ParseNumber(v, o.seed))
        return r.error = "--seed needs a whole number from 0 to " +
                         std::to_string(std::numeric_limits<unsigned long long>::max()) + ", not '" + v + "'",
               r;
    } else if (a == "--window") {
      if (!value(v)) return r;
      if (!ParseSize(v, o.windowWidth, o.windowHeight))
        return r.error = "--window needs WIDTHxHEIGHT (64-16384), not '" + v + "'", r;
    } else if (a == "--data-dir") {
      if (!text(o.dataDir)) return r;
    } else if (a == "--scene") {
      if (!text(o.scene)) return r;
    } else if (a == "--assets") {
      if (!text(o.assetsDir)) return r;
    } else if (a == "--remote-config") {
      if (!text(o.remoteConfig)) return r;
    } else if (a == "--screenshot") {
      if (!text(o.screenshot)) return r;
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  if (!o.screenshot.empty() && !o.frames && !o.seconds)
    r.error = "--screenshot needs --frames or --seconds to say when the run ends";
  else if (!o.headless && !o.help && !DisplayAvailable())
    r.error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless";
  return r;
}

}  // namespace app
