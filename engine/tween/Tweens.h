// Tweens: the factories that start tweens (values, transforms, fades, paths, shakes, delayed calls,
// sequences) and the kills by target or id.
//
// Every tween plays at once: it is first advanced in the animate step of the frame it was made in
// (the next frame's, when it is made during that step, from another tween's callback). It reads its
// start values then, not when it is made. Defaults: ease OutQuad, one cycle, scaled time; delayed
// calls run on unscaled time. Transform tweens take the transform as their target, so destroying
// its object stops them silently. Tweens that take only a getter and a setter belong to the
// current runtime.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class SceneObject;
class Transform;

// Fast: to the given Euler angles, the shortest way on each axis. FastBeyond360: the angles are
// interpolated as given, so (0, 360, 0) is a whole turn. WorldAxisAdd / LocalAxisAdd: turn by the
// given angles about the world's / the object's own axes, from wherever the rotation is at start.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

// Straight segments between way points.
enum class PathType { Linear };

namespace Tweens {

// --- Any value through a getter and a setter ---
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const Vec2& endValue,
         float duration);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& endValue,
         float duration);
// Vectors of four and colours (Color is a Vec4).
Tween To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, const Vec4& endValue,
         float duration);
// Rotations: spherical, the short way round.
Tween To(std::function<Quat()> getter, std::function<void(Quat)> setter, const Quat& endValue,
         float duration);

// An alpha in [0, 1] through its own getter and setter (screen pictures, texts).
Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
           float duration);
// The alpha of a colour property; the colour's other channels are read at each step and kept.
Tween FadeColor(std::function<Color()> getColor, std::function<void(Color)> setColor, float endAlpha,
                float duration);

// --- Transforms ---
// World position.
Tween Move(Transform& transform, const Vec3& end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
// Local position; the single-axis forms keep the other two axes as they are at each step.
Tween MoveLocal(Transform& transform, const Vec3& end, float duration);
Tween MoveLocalX(Transform& transform, float end, float duration);
Tween MoveLocalY(Transform& transform, float end, float duration);
Tween MoveLocalZ(Transform& transform, float end, float duration);
// Local scale.
Tween Scale(Transform& transform, float end, float duration);
Tween Scale(Transform& transform, const Vec3& end, float duration);
Tween ScaleX(Transform& transform, float end, float duration);
Tween ScaleY(Transform& transform, float end, float duration);
Tween ScaleZ(Transform& transform, float end, float duration);
// World rotation to (or by) Euler angles in degrees.
Tween Rotate(Transform& transform, const Vec3& eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform& transform, const Quat& end, float duration);
Tween LocalRotateQuaternion(Transform& transform, const Quat& end, float duration);

// World position along way points. When the object is not already at the first one, its position
// at the start becomes way point 0; the way-point callback counts in that list: 0 at the first
// update, each index reached in order, the last at the end. With SetSpeedBased the duration is a
// speed in units per second along the path.
Tween Path(Transform& transform, std::vector<Vec3> waypoints, float duration,
           PathType type = PathType::Linear);
Tween LocalPath(Transform& transform, std::vector<Vec3> waypoints, float duration,
                PathType type = PathType::Linear);

// Shakes the local rotation: `strength` degrees at most, about vibrato × duration swings, each
// swing turned away from the last by up to `randomness` degrees, shrinking when fading out. Ends
// exactly at the rotation it started from. Each swing is linear (the ease shapes every swing).
// The swings are drawn from the runtime's seeded random source when the shake is made.
Tween ShakeRotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

// --- Calls and sequences ---
// Calls fn once `delay` seconds have passed, unscaled by default (menus and pauses keep counting).
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
// An empty sequence to fill in the same call (see Sequence.h).
Sequence NewSequence();

// --- Killing (top-level tweens of the current runtime); each returns how many were killed ---
// Tweens whose target is `target`; for a scene object, its transform's tweens too.
int Kill(const Object& target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);

}  // namespace Tweens
}  // namespace engine
