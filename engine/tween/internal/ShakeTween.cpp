// ShakeTween: drawing the swings (count, lengths, sizes, directions) and showing a point of them.
#include "engine/tween/internal/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine::detail {

// Plans a random run of swings up front and later interpolates between their offsets on top of the
// rotation read at startup. The constructor fills two parallel lists, an offset and a time share
// for each swing, with the last offset left at zero. Apply finds the swing that holds the current
// moment and eases within it.
ShakeTween::ShakeTween(Runtime& runtime, Transform& transform, double length, float strength, int vibrato,
                       float randomness, bool fadeOut, Random& random)
    : TweenState(runtime, length), transform_(transform) {
  SetTarget(&transform);
  ease = Ease::Linear;
  // A vibrato of 10 over 0.5 seconds gives 5 swings. At least two are needed, one to move out and
  // one to return.
  const int n = std::max(2, static_cast<int>(std::floor(vibrato * length)));
  offsets_.resize(n, Vec3(0.0f));
  shares_.resize(n);
  float angle = 0;
  for (int i = 0; i < n; ++i) {
    // Fading out, the swings grow shorter in time and smaller in size toward the end.
    shares_[i] = fadeOut ? 2.0 * (i + 1) / (static_cast<double>(n) * (n + 1)) : 1.0 / n;
    if (i == n - 1) break;  // the last swing returns to rest
    // With strength 90 and three swings, the sizes are 90, then 60.
    const float size = fadeOut ? strength - i * strength / n : strength;
    // Later swings point roughly opposite to the one before, give or take randomness.
    angle = i == 0 ? random.Range(0.0f, 360.0f) : angle - 180.0f + random.Range(-randomness, randomness);
    const float a = angle * Math::kDeg2Rad;
    const Vec3 swing(size * std::cos(a), size * std::sin(a), 0.0f);
    offsets_[i] = Math::AngleAxis(random.Range(-randomness, randomness), Math::kUp) * swing;
  }
}

void ShakeTween::Startup() {
  startRotation_ = transform_.Checked().LocalRotation();
  startAngles_ = Math::ToEuler(startRotation_);
}

void ShakeTween::Apply(int, double u, bool) {
  Transform* t = transform_.Get();
  if (!t) return;
  if (u <= 0 || u >= 1) {
    // Sets the stored rotation itself, avoiding rounding from a trip through Euler angles.
    t->SetLocalRotation(startRotation_);
    return;
  }
  double begin = 0;
  size_t i = 0;
  while (i + 1 < shares_.size() && u > begin + shares_[i]) begin += shares_[i++];
  const double share = shares_[i];
  const double local = share > 0 ? std::clamp((u - begin) / share, 0.0, 1.0) : 1.0;
  const float seconds = static_cast<float>(share * duration);
  // The ease runs anew within each swing, over that swing's own seconds, not over the whole shake.
  const float e = Evaluate(ease, static_cast<float>(local) * seconds, seconds, overshoot, period);
  const Vec3 from = i == 0 ? Vec3(0.0f) : offsets_[i - 1];
  t->SetLocalRotation(Math::Euler(startAngles_ + from + (offsets_[i] - from) * e));
}

}  // namespace engine::detail
