// Ease: the curve formulas, written from their definitions (u = t / d is the time fraction).
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Four parabolas share the steepness 7.5625, which is 2.75 squared, so the first reaches exactly 1
// at u = 1 / 2.75. Each later branch moves u to the middle of its own arc and adds the arc's
// lowest value. The second is 0.5 / 2.75 wide on each side, giving 0.25 + 0.75 = 1 at both edges.
// Changing one constant alone breaks these joins.
double OutBounce(double u) {
  if (u < 1.0 / 2.75) return 7.5625 * u * u;
  if (u < 2.0 / 2.75) {
    u -= 1.5 / 2.75;
    return 7.5625 * u * u + 0.75;
  }
  if (u < 2.5 / 2.75) {
    u -= 2.25 / 2.75;
    return 7.5625 * u * u + 0.9375;
  }
  u -= 2.625 / 2.75;
  return 7.5625 * u * u + 0.984375;
}

// The same bounce turned about the centre, so the small hops come first: at u = 0 it gives 1 -
// OutBounce(1) = 0.
double InBounce(double u) { return 1.0 - OutBounce(1.0 - u); }

// Amplitude A and phase shift sigma (seconds) of the elastic curves for period P.
struct Elastic {
  double amplitude;
  double sigma;
};
// Sigma is chosen so that amplitude * sin(sigma * 2 pi / period) is 1, which makes the wave meet
// the curve's end values. An amplitude below 1 cannot satisfy that and would put asin out of its
// domain, so it is raised to 1, where asin(1) gives a quarter of the period.
Elastic ElasticShape(double s, double period) {
  if (s < 1.0) return {1.0, period / 4.0};
  return {s, period / kTwoPi * std::asin(1.0 / s)};
}

// The flash family: `flashes` steps, odd steps rising and even steps falling, each shaped by the
// base curve; the power bends the steps so that they grow or shrink over the run.
double FlashCurve(Ease ease, double t, double d, double flashes, double power) {
  // A count of zero or less becomes one step, which keeps the divisions by a below defined.
  const double a = flashes > 0 ? flashes : 1.0;
  power = std::clamp(power, -1.0, 1.0);
  const double stepLength = d / a;
  const double u = t / d;
  // A tiny tolerance keeps the step exact where u * A lands on a whole number up to rounding.
  int n = u <= 0 ? 0 : static_cast<int>(std::ceil(u * a - 1e-6));
  n = std::max(n, 0);
  // Steps count from 1, and phase is the position inside step n. With d = 1 and a = 2, t = 0.75
  // gives n = 2, phase 0.5 and v 0.5. At t = 0, n is 0 and phase is 1, so the even branch yields v
  // = 0.
  const double phase = (t - stepLength * (n - 1)) / stepLength;
  const double v = (n % 2 == 1) ? phase : 1.0 - phase;
  double r = v;
  switch (ease) {
    case Ease::InFlash:
      r = v * v;
      break;
    case Ease::OutFlash:
      r = v * (2.0 - v);
      break;
    case Ease::InOutFlash:
      r = v < 0.5 ? 2.0 * v * v : 1.0 - 2.0 * (1.0 - v) * (1.0 - v);
      break;
    default:
      break;
  }
  double f = r;
  // A positive power scales the steps down as n grows: a = 4 and power 1 give peaks of 0.75 at n =
  // 1 and 0.25 at n = 3. The added c is zero for an even whole count; for an odd one beta is 1, so
  // with a = 3 the last step still ends at 1.
  if (power > 0) {
    double beta = a - std::floor(a);
    if (static_cast<long long>(std::floor(a)) % 2 == 1) beta = 1.0 - beta;
    const double c = beta * n / a;
    f = r * (1.0 - power * n / a) + c;
  } else if (power < 0) {
    // A negative power starts small and grows to full height at n = a: a = 4 and power -1 scale
    // step 1 by 0.25 and step 4 by 1.
    const double q = -power;
    f = r * (1.0 - q + q * n / a);
  }
  // The added c is not scaled by power, so the sum can pass 1: a = 3, power 0.5, n = 3 and r = 1
  // give 0.5 + 1.
  return std::min(f, 1.0);
}

// The meaning of s and p depends on the ease: overshoot for the Back curves, amplitude and period
// for the Elastic ones, step count and power for the Flash ones; the rest ignore them. The caller
// must pass d above zero. Time is not clamped here, so t outside 0 to d extrapolates most curves.
double Curve(Ease ease, double t, double d, double s, double p) {
  const double u = t / d;
  switch (ease) {
    case Ease::Linear:
      return u;
    case Ease::InSine:
      return 1.0 - std::cos(u * kPi / 2.0);
    case Ease::OutSine:
      return std::sin(u * kPi / 2.0);
    case Ease::InOutSine:
      return -0.5 * (std::cos(kPi * u) - 1.0);
    case Ease::InQuad:
      return u * u;
    case Ease::OutQuad:
      return u * (2.0 - u);
    case Ease::InOutQuad:
      return u < 0.5 ? 2.0 * u * u : 1.0 - 2.0 * (1.0 - u) * (1.0 - u);
    case Ease::InCubic:
      return u * u * u;
    case Ease::OutCubic: {
      const double w = u - 1.0;
      return w * w * w + 1.0;
    }
    case Ease::InOutCubic: {
      // Both halves give 0.5 at u = 0.5: 4 * 0.125 on this side, 4 * -0.125 + 1 on the other.
      if (u < 0.5) return 4.0 * u * u * u;
      const double w = u - 1.0;
      return 4.0 * w * w * w + 1.0;
    }
    case Ease::InQuart:
      return u * u * u * u;
    case Ease::OutQuart: {
      const double w = u - 1.0;
      // An even power loses the sign of w, so it is subtracted from 1; the odd powers stay
      // negative and are added.
      return 1.0 - w * w * w * w;
    }
    case Ease::InOutQuart: {
      if (u < 0.5) return 8.0 * u * u * u * u;
      const double w = u - 1.0;
      return 1.0 - 8.0 * w * w * w * w;
    }
    case Ease::InQuint:
      return u * u * u * u * u;
    case Ease::OutQuint: {
      const double w = u - 1.0;
      return w * w * w * w * w + 1.0;
    }
    case Ease::InOutQuint: {
      if (u < 0.5) return 16.0 * u * u * u * u * u;
      const double w = u - 1.0;
      return 16.0 * w * w * w * w * w + 1.0;
    }
    case Ease::InExpo:
      // The power alone would start at 2^-10, about 0.001, instead of 0; the other Expo curves pin
      // their ends for the same reason.
      return t == 0 ? 0.0 : std::pow(2.0, 10.0 * (u - 1.0));
    case Ease::OutExpo:
      return t == d ? 1.0 : 1.0 - std::pow(2.0, -10.0 * u);
    case Ease::InOutExpo: {
      if (t == 0) return 0.0;
      if (t == d) return 1.0;
      if (u < 0.5) return 0.5 * std::pow(2.0, 10.0 * (2.0 * u - 1.0));
      return 0.5 * (2.0 - std::pow(2.0, -10.0 * (2.0 * u - 1.0)));
    }
    case Ease::InCirc:
      // The max keeps sqrt from a negative argument, and so from NaN, when u goes past 1.
      return 1.0 - std::sqrt(std::max(0.0, 1.0 - u * u));
    case Ease::OutCirc: {
      const double w = u - 1.0;
      return std::sqrt(std::max(0.0, 1.0 - w * w));
    }
    case Ease::InOutCirc: {
      if (u < 0.5) return 0.5 * (1.0 - std::sqrt(std::max(0.0, 1.0 - 4.0 * u * u)));
      const double w = 2.0 * u - 2.0;
      return 0.5 * (std::sqrt(std::max(0.0, 1.0 - w * w)) + 1.0);
    }
    case Ease::InElastic: {
      if (t == 0) return 0.0;
      if (u == 1.0) return 1.0;
      // A period of 0 selects the default, a share of the duration; p is in the same time unit as
      // t.
      const double period = p != 0 ? p : 0.3 * d;
      const Elastic e = ElasticShape(s, period);
      const double w = u - 1.0;
      return -(e.amplitude * std::pow(2.0, 10.0 * w) * std::sin((w * d - e.sigma) * kTwoPi / period));
    }
    case Ease::OutElastic: {
      if (t == 0) return 0.0;
      if (u == 1.0) return 1.0;
      const double period = p != 0 ? p : 0.3 * d;
      const Elastic e = ElasticShape(s, period);
      return e.amplitude * std::pow(2.0, -10.0 * u) * std::sin((u * d - e.sigma) * kTwoPi / period) + 1.0;
    }
    case Ease::InOutElastic: {
      if (t == 0) return 0.0;
      if (u == 1.0) return 1.0;
      const double period = p != 0 ? p : 0.3 * 1.5 * d;
      const Elastic e = ElasticShape(s, period);
      const double w = 2.0 * u - 1.0;
      const double wave = std::sin((w * d - e.sigma) * kTwoPi / period);
      if (w < 0) return -0.5 * e.amplitude * std::pow(2.0, 10.0 * w) * wave;
      return 0.5 * e.amplitude * std::pow(2.0, -10.0 * w) * wave + 1.0;
    }
    case Ease::InBack:
      // Negative while u is below s / (s + 1), which is the pull back before the start: s = 1 and
      // u = 0.25 give -0.03125.
      return u * u * ((s + 1.0) * u - s);
    case Ease::OutBack: {
      const double w = u - 1.0;
      return w * w * ((s + 1.0) * w + s) + 1.0;
    }
    case Ease::InOutBack: {
      const double k = s * 1.525;
      const double v = 2.0 * u;
      if (v < 1.0) return 0.5 * v * v * ((k + 1.0) * v - k);
      const double w = v - 2.0;
      return 0.5 * (w * w * ((k + 1.0) * w + k) + 2.0);
    }
    case Ease::InBounce:
      return InBounce(u);
    case Ease::OutBounce:
      return OutBounce(u);
    case Ease::InOutBounce:
      // Each half runs a whole bounce at double speed and half height, joining at 0.5.
      return u < 0.5 ? 0.5 * InBounce(2.0 * u) : 0.5 * OutBounce(2.0 * u - 1.0) + 0.5;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      return FlashCurve(ease, t, d, s, p);
  }
  // Reached only by a value that matches no case, which then behaves as Linear.
  return u;
}

}  // namespace

float Evaluate(Ease ease, float t, float d, float s, float p) {
  // A tween of no length is at its end from the first moment.
  if (!(d > 0)) return 1.0f;
  // Widening float to double is exact, so the end tests on t and u in Curve still match when t
  // equals d. The result there need not be 1: a Flash with two steps ends back at 0.
  return static_cast<float>(Curve(ease, t, d, s, p));
}

// Must list the same eases that Curve sends to FlashCurve.
bool IsFlashEase(Ease ease) {
  return ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash;
}

// The names are string literals, so the pointer stays valid and must not be freed. A new ease
// needs a case here as well as in Curve, or it is reported as "?".
const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
    case Ease::Flash:
      return "Flash";
    case Ease::InFlash:
      return "InFlash";
    case Ease::OutFlash:
      return "OutFlash";
    case Ease::InOutFlash:
      return "InOutFlash";
  }
  return "?";
}

}  // namespace engine
