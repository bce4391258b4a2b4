// Tweens: each factory builds the state of its kind, hands it to the runtime's manager and returns
// a handle to it.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/internal/PathTween.h"
#include "engine/tween/internal/RotateTween.h"
#include "engine/tween/internal/SequenceState.h"
#include "engine/tween/internal/ShakeTween.h"
#include "engine/tween/internal/ValueTween.h"

namespace engine::Tweens {

namespace {

// Serves the factories that get no transform: their tweens join whichever runtime is current at
// the call.
TweenManager& CurrentManager() { return Runtime::Current().GetService<TweenManager>(); }
// A transform's tweens run in the runtime that owns the transform, even when another one is
// current.
TweenManager& ManagerOf(Transform& t) { return t.GetRuntime().GetService<TweenManager>(); }
// Negative lengths become 0. So does NaN, because std::max returns its first argument when the
// comparison is false.
double Seconds(float d) { return std::max(0.0f, d); }

// The weak handle must be made before the move, which leaves state empty. From then on the manager
// holds the owning pointer and the caller's handle only observes it.
template <class State>
Tween Launch(TweenManager& manager, std::shared_ptr<State> state) {
  Tween handle{std::weak_ptr<detail::TweenState>(state)};
  manager.Add(std::move(state));
  return handle;
}

// The common path of the getter and setter tweens. T decides the type that is interpolated.
// Without a target, the tween can't be found by Kill(target) until SetTarget is called on its
// handle.
template <class T>
Tween Value(TweenManager& manager, std::function<T()> getter, std::function<void(T)> setter, const T& end,
            float duration, const Object* target = nullptr) {
  auto state = std::make_shared<detail::ValueTween<T>>(manager.GetRuntime(), std::move(getter),
                                                       std::move(setter), end, Seconds(duration));
  if (target) state->SetTarget(target);
  return Launch(manager, std::move(state));
}

// A tween of one float read from and written into a transform, with the transform as its target.
template <class Get, class Set>
Tween OnTransform(Transform& transform, Get get, Set set, float end, float duration) {
  // The lambdas outlive this call and may outlive the transform, so they capture a Ref instead of
  // the reference. The getter has to return a value and goes through Checked(); the setter can
  // simply skip its write once Get() gives null.
  Ref<Transform> ref(transform);
  return Value<float>(
      ManagerOf(transform), [ref, get] { return get(ref.Checked()); },
      [ref, set](float v) {
        if (Transform* t = ref.Get()) set(*t, v);
      },
      end, duration, &transform);
}

// Same scheme for vectors. The type of the end value picks the overload, so callers pass plain
// lambdas and name no type.
template <class Get, class Set>
Tween OnTransform(Transform& transform, Get get, Set set, const Vec3& end, float duration) {
  Ref<Transform> ref(transform);
  return Value<Vec3>(
      ManagerOf(transform), [ref, get] { return get(ref.Checked()); },
      [ref, set](Vec3 v) {
        if (Transform* t = ref.Get()) set(*t, v);
      },
      end, duration, &transform);
}

// The rotation form: its values are interpolated as Quat, not component by component as angles.
template <class Get, class Set>
Tween OnTransform(Transform& transform, Get get, Set set, const Quat& end, float duration) {
  Ref<Transform> ref(transform);
  return Value<Quat>(
      ManagerOf(transform), [ref, get] { return get(ref.Checked()); },
      [ref, set](Quat v) {
        if (Transform* t = ref.Get()) set(*t, v);
      },
      end, duration, &transform);
}

// Getter and setter of one axis of a vector property of a transform.
template <int Axis, Vec3 (Transform::*Read)() const, void (Transform::*Write)(const Vec3&)>
Tween OnAxis(Transform& transform, float end, float duration) {
  // The tween itself is a float one, going through the float overload of OnTransform; only the
  // lambdas know about the vector.
  return OnTransform(
      transform, [](Transform& t) { return (t.*Read)()[Axis]; },
      [](Transform& t, float v) {
        // Reads the whole vector again at each step and replaces one component: (1, 2, 3) with
        // Axis 1 and v = 5 is written as (1, 5, 3). This lets MoveX and MoveY run on the same
        // transform together, since neither writes back an old value of the other's axis.
        Vec3 p = (t.*Read)();
        p[Axis] = v;
        (t.*Write)(p);
      },
      end, duration);
}

}  // namespace

// ---------------------------------------------------------------- values

Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  // Like the other To overloads, this sets no target, so the captured objects must outlive the
  // tween or the caller must set a target or kill it in time.
  return Value<float>(CurrentManager(), std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const Vec2& endValue,
         float duration) {
  return Value<Vec2>(CurrentManager(), std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& endValue,
         float duration) {
  return Value<Vec3>(CurrentManager(), std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, const Vec4& endValue,
         float duration) {
  return Value<Vec4>(CurrentManager(), std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<Quat()> getter, std::function<void(Quat)> setter, const Quat& endValue,
         float duration) {
  return Value<Quat>(CurrentManager(), std::move(getter), std::move(setter), endValue, duration);
}

// A plain float tween: the end alpha is not clamped here, so the caller keeps it in range.
Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
           float duration) {
  return To(std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

Tween FadeColor(std::function<Color()> getColor, std::function<void(Color)> setColor, float endAlpha,
                float duration) {
  // Both lambdas below need the getter. Sharing one function object means that a getter with state
  // of its own stays a single instance, however often the lambdas are copied.
  auto get = std::make_shared<std::function<Color()>>(std::move(getColor));
  return To([get] { return (*get)().a; },
            [get, set = std::move(setColor)](float a) {
              // Only alpha is tweened; the rest comes from the colour as it is now. From (1, 0.5,
              // 0, 1) with a = 0.25 it sets (1, 0.5, 0, 0.25), so a change made to red, green or
              // blue during the fade survives.
              Color c = (*get)();
              c.a = a;
              set(c);
            },
            endAlpha, duration);
}

// ---------------------------------------------------------------- transforms

Tween Move(Transform& transform, const Vec3& end, float duration) {
  // The Vec3 end value selects the vector overload, which writes all three axes at each step.
  // Another tween moving one axis of the same transform would therefore be overwritten or
  // overwrite it, depending on their order in the manager's list.
  return OnTransform(
      transform, [](Transform& t) { return t.Position(); }, [](Transform& t, Vec3 v) { t.SetPosition(v); },
      end, duration);
}
// The template arguments are the component index (0 for x, 1 for y, 2 for z) and the getter and
// setter pair. The pair must name the same property, since the setter writes back what the getter
// read.
Tween MoveX(Transform& transform, float end, float duration) {
  return OnAxis<0, &Transform::Position, &Transform::SetPosition>(transform, end, duration);
}
Tween MoveY(Transform& transform, float end, float duration) {
  return OnAxis<1, &Transform::Position, &Transform::SetPosition>(transform, end, duration);
}
Tween MoveZ(Transform& transform, float end, float duration) {
  return OnAxis<2, &Transform::Position, &Transform::SetPosition>(transform, end, duration);
}

// Reads and writes in the parent's space, so the object still follows its parent while the tween
// plays.
Tween MoveLocal(Transform& transform, const Vec3& end, float duration) {
  return OnTransform(
      transform, [](Transform& t) { return t.LocalPosition(); },
      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }, end, duration);
}
Tween MoveLocalX(Transform& transform, float end, float duration) {
  return OnAxis<0, &Transform::LocalPosition, &Transform::SetLocalPosition>(transform, end, duration);
}
Tween MoveLocalY(Transform& transform, float end, float duration) {
  return OnAxis<1, &Transform::LocalPosition, &Transform::SetLocalPosition>(transform, end, duration);
}
Tween MoveLocalZ(Transform& transform, float end, float duration) {
  return OnAxis<2, &Transform::LocalPosition, &Transform::SetLocalPosition>(transform, end, duration);
}

// Hands over to the Vec3 overload, so a single number runs as one vector tween and not as three
// axis tweens.
Tween Scale(Transform& transform, float end, float duration) { return Scale(transform, Vec3(end), duration); }
Tween Scale(Transform& transform, const Vec3& end, float duration) {
  return OnTransform(
      transform, [](Transform& t) { return t.LocalScale(); },
      [](Transform& t, Vec3 v) { t.SetLocalScale(v); }, end, duration);
}
Tween ScaleX(Transform& transform, float end, float duration) {
  return OnAxis<0, &Transform::LocalScale, &Transform::SetLocalScale>(transform, end, duration);
}
Tween ScaleY(Transform& transform, float end, float duration) {
  return OnAxis<1, &Transform::LocalScale, &Transform::SetLocalScale>(transform, end, duration);
}
Tween ScaleZ(Transform& transform, float end, float duration) {
  return OnAxis<2, &Transform::LocalScale, &Transform::SetLocalScale>(transform, end, duration);
}

// Euler angles need a mode, so this uses a RotateTween instead of the getter and setter path. The
// false argument selects the world rotation; LocalRotate passes true.
Tween Rotate(Transform& transform, const Vec3& eulerDegrees, float duration, RotateMode mode) {
  TweenManager& m = ManagerOf(transform);
  return Launch(m, std::make_shared<detail::RotateTween>(m.GetRuntime(), transform, false, eulerDegrees, mode,
                                                         Seconds(duration)));
}
Tween LocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration, RotateMode mode) {
  TweenManager& m = ManagerOf(transform);
  return Launch(m, std::make_shared<detail::RotateTween>(m.GetRuntime(), transform, true, eulerDegrees, mode,
                                                         Seconds(duration)));
}
// Takes no RotateMode: the end is a rotation, not a set of angles, so it can't express a whole
// turn. Use Rotate with FastBeyond360 for that.
Tween RotateQuaternion(Transform& transform, const Quat& end, float duration) {
  return OnTransform(
      transform, [](Transform& t) { return t.Rotation(); }, [](Transform& t, Quat q) { t.SetRotation(q); },
      end, duration);
}
Tween LocalRotateQuaternion(Transform& transform, const Quat& end, float duration) {
  return OnTransform(
      transform, [](Transform& t) { return t.LocalRotation(); },
      [](Transform& t, Quat q) { t.SetLocalRotation(q); }, end, duration);
}

// The type parameter is unnamed because PathType has a single value. The false argument means
// world positions; LocalPath passes true.
Tween Path(Transform& transform, std::vector<Vec3> waypoints, float duration, PathType) {
  TweenManager& m = ManagerOf(transform);
  return Launch(m, std::make_shared<detail::PathTween>(m.GetRuntime(), transform, false, std::move(waypoints),
                                                       Seconds(duration)));
}
Tween LocalPath(Transform& transform, std::vector<Vec3> waypoints, float duration, PathType) {
  TweenManager& m = ManagerOf(transform);
  return Launch(m, std::make_shared<detail::PathTween>(m.GetRuntime(), transform, true, std::move(waypoints),
                                                       Seconds(duration)));
}

Tween ShakeRotation(Transform& transform, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
  TweenManager& m = ManagerOf(transform);
  Runtime& runtime = m.GetRuntime();
  // The shake takes its swings from the runtime's shared random source while it is being built.
  // Making shakes in another order, or adding one, therefore changes the numbers that later users
  // of the source get from the same seed.
  return Launch(m, std::make_shared<detail::ShakeTween>(runtime, transform, Seconds(duration), strength,
                                                        vibrato, randomness, fadeOut, runtime.Rng()));
}

// ---------------------------------------------------------------- calls and sequences

Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  // The wait is the tween's length, not its delay setting, so Elapsed and Duration on the handle
  // report it. A delay set on the handle comes on top: a call after 2 seconds with SetDelay(1)
  // fires after 3.
  TweenManager& m = CurrentManager();
  // A tween with nothing to show: it waits out its length and completes.
  auto state = std::make_shared<detail::TweenState>(m.GetRuntime(), Seconds(delay));
  state->ease = Ease::Linear;
  state->ignoreTimeScale = ignoreTimeScale;
  // The function takes the ordinary complete slot. A plain Kill drops the call, Kill(true) makes
  // it at once, and OnComplete on the returned handle replaces it.
  state->onComplete = std::move(fn);
  state->completeHook = "delayed call";
  return Launch(m, std::move(state));
}

// Does the work of Launch by hand, because Launch returns a Tween and the building calls need a
// Sequence. The state must be a SequenceState: Sequence's methods cast to it unchecked.
Sequence NewSequence() {
  TweenManager& m = CurrentManager();
  auto state = std::make_shared<detail::SequenceState>(m.GetRuntime());
  Sequence handle{std::weak_ptr<detail::TweenState>(state)};
  m.Add(std::move(state));
  return handle;
}

// ---------------------------------------------------------------- killing

int Kill(const Object& target, bool complete) { return CurrentManager().Kill(target, complete); }
// Searches the current runtime only, while transform tweens live in their transform's runtime, so
// one that belongs to another runtime is not found.
int Kill(std::string_view id, bool complete) { return CurrentManager().Kill(id, complete); }
// Tweens inside a sequence are neither killed on their own nor counted: a sequence holding three
// tweens adds 1 to the result.
int KillAll(bool complete) { return CurrentManager().KillAll(complete); }

}  // namespace engine::Tweens
