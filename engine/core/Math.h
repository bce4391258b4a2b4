// Math: the vector, rotation and colour types of the engine and the helpers the game's formulas use.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// Linear RGBA, each in [0, 1].
using Color = glm::vec4;

namespace Math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees: roll about z, then pitch about x, then yaw about y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);
// Rotation that turns +z onto forward with up kept as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat AngleAxis(float degrees, const Vec3& axis);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);

// Angle between two directions, degrees in [0, 180].
float Angle(const Vec3& a, const Vec3& b);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// Turns `current` toward `target` by at most maxRadians and changes its length by at most maxMagnitude.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxMagnitude);
// Spherical interpolation of vectors: directions turned about the origin, lengths blended linearly.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);

float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime);
bool Approximately(float a, float b);
int FloorToInt(float v);
int RoundToInt(float v);
int CeilToInt(float v);
// A float used as an integer: truncated toward zero, saturated to the int range (NaN reads as 0).
int TruncToInt(double v);

Color ColorFromHex(unsigned rgb, float alpha = 1.0f);

// Text forms used by the game's labels: shortest round-trip digits ("900", "12.5").
std::string FormatFloat(float v);
// "True" / "False".
inline const char* FormatBool(bool b) { return b ? "True" : "False"; }
// Zero-padded to at least `digits` digits ("{0:00}" is digits = 2).
std::string FormatPadded(long long v, int digits);
}  // namespace Math

}  // namespace engine
