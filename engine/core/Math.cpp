// Math: rotation conventions (yaw · pitch · roll, degrees) and the scalar and vector helpers.
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/NumberText.h"

namespace engine::Math {

namespace {
// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 by the added turn. Adding 360
// to a tiny negative can round to 360 itself, hence the second test.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  // Tiny negative noise like -1e-6 would otherwise print as 359.999.
  if (360.0f - r < 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) { return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward); }

// Away from the poles both atan2 calls get terms scaled by cos(x), which cancels. Near x = ±90
// that factor vanishes, so roll is set to 0 and yaw carries both: pitch 90, yaw 50, roll 20 reads
// back as yaw 30, roll 0. A pitch of -30 comes back as 330.
Vec3 ToEuler(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. With R = Ry Rx Rz, R(1,2) = -sin(x).
  float r12 = m[2][1];
  float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
  float y, z;
  if (std::fabs(r12) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: roll folds into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  // Too short a forward has no direction, so the result is the identity (glm takes w first).
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 u = up;
  // An up that is zero or parallel to f gives no cross product; the substitute is an axis well
  // away from f.
  if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::fabs(f.y) < 0.9f ? kUp : kForward;
  // The operand order matters: up × forward gives +x for the default axes, and quat_cast needs
  // this right-handed basis.
  Vec3 r = glm::normalize(glm::cross(u, f));
  Vec3 realUp = glm::cross(f, r);
  glm::mat3 m(r, realUp, f);  // columns: where x, y and z go
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

// The dot product is the cosine of half the angle, hence the doubling. q and -q are the same
// rotation, so the absolute value picks the shorter way, at most 180.
float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // Angle and glm::slerp both take the shorter arc, so the fraction matches: 90 degrees apart with
  // a limit of 30 gives t = 1/3.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vec3& a, const Vec3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0.0f;
  float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

// Only the sign of the projection on axis counts, so axis need not be unit length. From +z to +x
// about +y is +90; opposite vectors give +180.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0 ? -a : a;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  // Returning target itself prevents overshoot, and the second test keeps the division below from
  // a zero distance.
  if (dist <= maxDistance || dist < 1e-9f) return target;
  return current + d / dist * maxDistance;
}

Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxMagnitude) {
  float lc = glm::length(current), lt = glm::length(target);
  // A zero vector has no direction to turn, so it moves in a straight line instead.
  if (lc < 1e-9f || lt < 1e-9f) return MoveTowards(current, target, maxMagnitude);
  Vec3 a = current / lc, b = target / lt;
  float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  float newLen = MoveTowards(lc, lt, maxMagnitude);
  if (angle < 1e-6f) return b * newLen;
  float t = std::min(1.0f, maxRadians / angle);
  Vec3 axis = glm::cross(a, b);
  // Opposite vectors have no unique turning plane, so an axis perpendicular to a is picked, using
  // whichever helper axis is not close to a.
  if (glm::length(axis) < 1e-6f) {
    axis = glm::cross(a, std::fabs(a.y) < 0.9f ? kUp : kRight);
  }
  Quat q = glm::angleAxis(angle * t, glm::normalize(axis));
  return glm::normalize(q * a) * newLen;
}

// From length 2 along +z to length 4 along +x, t = 0.5 gives length 3 at 45 degrees between them.
// Zero, parallel and opposite inputs are handled apart because they define no axis.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
  t = Clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  float len = Lerp(la, lb, t);
  if (la < 1e-9f || lb < 1e-9f) return Lerp(a, b, t);
  Vec3 na = a / la, nb = b / lb;
  float angle = std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f));
  if (angle < 1e-6f) return na * len;
  Vec3 axis = glm::cross(na, nb);
  if (glm::length(axis) < 1e-6f) axis = glm::cross(na, std::fabs(na.y) < 0.9f ? kUp : kRight);
  return glm::normalize(glm::angleAxis(angle * t, glm::normalize(axis)) * na) * len;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float l = glm::length(v);
  return l > maxLength && l > 0 ? v / l * maxLength : v;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// floor rounds down, so negatives wrap upward: -30 with length 360 gives 330. Clamp absorbs
// rounding just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// A triangle wave of period 2 × length: t = 7 with length 5 gives 5 - |7 - 5| = 3.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// From 350 to 10, Repeat turns -340 into 20; from 10 to 350 it gives 340, which becomes -20.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // Aims at current + d, not target, to go the short way. The result is not wrapped: 350 toward 10
  // by 15 gives 365.
  return MoveTowards(current, current + d, maxDelta);
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// A damped spring step; the caller must keep velocity between calls. From 0 to 10 at rest with
// smoothTime 1 and dt 0.5, omega is 2, x is 1, e is about 0.368, so it returns about 2.63 with
// velocity about 7.37.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  // temp needs the incoming velocity, so it is computed before velocity is overwritten.
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed target from either side; it then stops there with zero
  // velocity.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0.0f;
  }
  return out;
}

// Each axis is damped and stopped at its target on its own.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

bool Approximately(float a, float b) {
  // The tolerance is 1e-6 up to magnitude 1 and grows with the values beyond it: 0.001 at 1000.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
int FloorToInt(float v) { return TruncToInt(std::floor(v)); }
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int RoundToInt(float v) { return TruncToInt(std::nearbyint(v)); }
int CeilToInt(float v) { return TruncToInt(std::ceil(v)); }
// Casting NaN or an out-of-range double to int is undefined, so these are settled before the cast.
// A double holds both int limits exactly.
int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Red is in the high byte: 0xff8000 gives 1, about 0.502 and 0.
Color ColorFromHex(unsigned rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

std::string FormatFloat(float v) { return ShortestText(v); }

// The sign is added after padding and not counted in digits: -5 with digits 2 gives "-05".
std::string FormatPadded(long long v, int digits) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return v < 0 ? "-" + s : s;
}

}  // namespace engine::Math
