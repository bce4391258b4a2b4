// ValueTween: a tween of one value (float, vectors, colours, rotations) through a getter and a setter.
//
// Internal to engine/tween. The factories in Tweens build every value and transform tween from this.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/internal/TweenState.h"

namespace engine::detail {

// How each kind of value blends, measures and adds up.
inline float Blend(float a, float b, double e) { return a + (b - a) * static_cast<float>(e); }
template <glm::length_t N>
glm::vec<N, float> Blend(const glm::vec<N, float>& a, const glm::vec<N, float>& b, double e) {
  return a + (b - a) * static_cast<float>(e);
}
// Rotations take the short way; an overshooting ease carries on past the end.
inline Quat Blend(const Quat& a, const Quat& b, double e) { return glm::slerp(a, b, static_cast<float>(e)); }

inline float Distance(float a, float b) { return std::abs(b - a); }
template <glm::length_t N>
float Distance(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  return glm::length(b - a);
}
inline float Distance(const Quat& a, const Quat& b) { return Math::Angle(a, b); }

inline float Offset(float start, float by) { return start + by; }
template <glm::length_t N>
glm::vec<N, float> Offset(const glm::vec<N, float>& start, const glm::vec<N, float>& by) {
  return start + by;
}
inline Quat Offset(const Quat& start, const Quat& by) { return start * by; }

// The shift of an incremental loop's cycle: every cycle adds the first cycle's change once more.
inline float Increment(float start, float end, int cycle) {
  return (end - start) * static_cast<float>(cycle);
}
template <glm::length_t N>
glm::vec<N, float> Increment(const glm::vec<N, float>& start, const glm::vec<N, float>& end, int cycle) {
  return (end - start) * static_cast<float>(cycle);
}

template <class T>
class ValueTween final : public TweenState {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Runtime& runtime, Getter getter, Setter setter, T endValue, double duration)
      : TweenState(runtime, duration),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        endValue_(endValue) {}

 protected:
  void Startup() override {
    start_ = getter_();
    end_ = relative ? Offset(start_, endValue_) : endValue_;
    if (speedBased) duration = duration > 0 ? Distance(start_, end_) / duration : 0.0;
  }

  void Apply(int cycle, double u, bool) override {
    T value = Blend(start_, end_, EaseOf(u));
    if constexpr (!std::is_same_v<T, Quat>) {
      if (loopType == LoopType::Incremental && cycle > 0) value += Increment(start_, end_, cycle);
    }
    setter_(value);
  }

 private:
  Getter getter_;
  Setter setter_;
  T endValue_;
  T start_{};
  T end_{};
};

}  // namespace engine::detail
