// Ease: the easing curves of tweens and the pure function that evaluates them.
#pragma once

namespace engine {

// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};
// clang-format on

// Overshoot (back eases), amplitude (elastic eases) or number of flashes (flash eases).
inline constexpr float kDefaultOvershoot = 1.70158f;
// Elastic period in seconds, or flash power in [-1, 1]; 0 picks each curve's own default.
inline constexpr float kDefaultPeriod = 0.0f;

// The eased fraction at time t of a tween lasting d seconds: 0 at t = 0 and 1 at t = d (a flash
// curve ends at 1 or 0 by the parity of its flash count). s is the overshoot, amplitude or flash
// count, p the elastic period or the flash power. Flash curves take s as given here; a tween
// truncates it to whole flashes when the ease is chosen. A length d <= 0 reads as 1.
float Evaluate(Ease ease, float t, float d, float s = kDefaultOvershoot, float p = kDefaultPeriod);

bool IsFlashEase(Ease ease);
const char* EaseName(Ease ease);

}  // namespace engine
