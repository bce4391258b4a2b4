// Animator: parameters, trigger consumption and the procedural poses they drive.
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kTau = 2.0f * Math::kPi;
constexpr float kSpinSeconds = 0.5f;
constexpr float kPopSeconds = 0.3f;
constexpr float kRecoilSeconds = 0.2f;

// Searches depth first and doesn't test root itself. A match deep under the first child therefore
// wins over a direct child that comes later.
Transform* FindDescendant(Transform& root, std::string_view name) {
  for (Transform* c : root.Children()) {
    if (c->Owner().Name() == name) return c;
    if (Transform* t = FindDescendant(*c, name)) return t;
  }
  return nullptr;
}

// Never overshoots: from 0.9 towards 1 with a maxDelta of 0.2 it returns exactly 1, so eased
// weights do reach their end values.
float Approach(float v, float target, float maxDelta) {
  return v < target ? std::min(target, v + maxDelta) : std::max(target, v - maxDelta);
}
}  // namespace

// ---------------------------------------------------------------- parameters

void Animator::SetFloat(std::string_view name, float value) {
  // Each setter replaces the type along with the value. Writing a float under a trigger's name
  // turns it into a float, which ConsumeTrigger then ignores.
  params_[std::string(name)] = {ParameterType::Float, value};
}

void Animator::SetBool(std::string_view name, bool value) {
  params_[std::string(name)] = {ParameterType::Bool, value ? 1.0f : 0.0f};
}

void Animator::SetTrigger(std::string_view name) {
  params_[std::string(name)] = {ParameterType::Trigger, 1.0f};
}

// Unlike the setters, this creates no entry, and it leaves a float or bool of the same name alone.
void Animator::ResetTrigger(std::string_view name) {
  if (auto it = params_.find(std::string(name));
      it != params_.end() && it->second.type == ParameterType::Trigger)
    it->second.value = 0;
}

// The type isn't checked: a true bool or a pending trigger reads as 1.
float Animator::GetFloat(std::string_view name) const {
  auto it = params_.find(std::string(name));
  return it == params_.end() ? 0.0f : it->second.value;
}

bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }

bool Animator::GetTrigger(std::string_view name) const {
  auto it = params_.find(std::string(name));
  return it != params_.end() && it->second.type == ParameterType::Trigger && it->second.value != 0.0f;
}

bool Animator::HasParameter(std::string_view name) const { return params_.count(std::string(name)) != 0; }

// Reading and clearing in one step makes a trigger start its pose once. Setting it several times
// before the next Advance still counts as one.
bool Animator::ConsumeTrigger(std::string_view name) {
  auto it = params_.find(std::string(name));
  if (it == params_.end() || it->second.type != ParameterType::Trigger || it->second.value == 0.0f)
    return false;
  it->second.value = 0;
  return true;
}

// ---------------------------------------------------------------- named animations

Animator::Kind Animator::KindOf(std::string_view kind) {
  if (kind == "Pulse") return Kind::Pulse;
  if (kind == "Bounce") return Kind::Bounce;
  if (kind == "Spin") return Kind::Spin;
  return Kind::None;
}

// A failed call returns before playing_ is touched, so the current animation keeps running. A
// successful one restarts the clock, even for the animation already playing.
void Animator::Play(std::string_view name) {
  const AnimationClipInfo* clip = nullptr;
  if (name.empty()) {
    if (!clips_.empty()) clip = &clips_.front();
  } else {
    // The loop runs to the end, so among clips with the same name the last one added wins.
    for (const auto& c : clips_)
      if (c.name == name) clip = &c;
  }
  AnimationClipInfo chosen;
  if (clip) {
    // Clips are tried before kind names, so a clip called "Spin" replaces the built-in default of
    // that name.
    chosen = *clip;
  } else if (name.empty() || KindOf(name) != Kind::None) {
    chosen.name = name.empty() ? "Pulse" : std::string(name);
    chosen.kind = chosen.name;
  } else {
    Log::Warning("animator on '" + Owner().Name() + "' has no animation '" + std::string(name) + "'");
    return;
  }
  const Kind kind = KindOf(chosen.kind);
  if (kind == Kind::None) {
    Log::Warning("animation '" + chosen.name + "' on '" + Owner().Name() + "' has unknown kind '" +
                 chosen.kind + "'");
    return;
  }
  playing_ = std::move(chosen);
  playingKind_ = kind;
  playTime_ = 0;
}

void Animator::Fire(std::string_view event) {
  for (const auto& c : Owner().Components())
    if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get())) receiver->OnAnimationEvent(event);
}

// The transform isn't changed here; the next Advance computes a pose without this animation and so
// takes its offset off.
void Animator::Stop() {
  playing_ = AnimationClipInfo{};
  playingKind_ = Kind::None;
  playTime_ = 0;
}

// ---------------------------------------------------------------- poses

Transform& Animator::Target() const {
  Transform& self = GetTransform();
  if (Transform* model = self.Find("Model")) return *model;
  return self;
}

// Only warns early. The clip stays in the list, and Play refuses it later.
void Animator::Awake() {
  for (const auto& c : clips_)
    if (KindOf(c.kind) == Kind::None)
      Log::Warning("animation '" + c.name + "' on '" + Owner().Name() + "' has unknown kind '" + c.kind +
                   "'");
}

void Animator::OnEnable() {
  if (!autoPlay_.empty()) Play(autoPlay_);
}

void Animator::LateUpdate() { Advance(GetRuntime().DeltaTime()); }

// Offsets come off first, leaving the transforms as the game set them. Clearing the clocks keeps a
// spin or recoil from resuming midway after re-enabling. Parameters and the named animation are
// kept, so a trigger still pending fires then.
void Animator::OnDisable() {
  RemoveOffsets();
  spinLeft_ = popLeft_ = recoilLeft_ = 0;
  walkWeight_ = slump_ = lid_ = 0;
}

// Builds the whole offset from identity on every call; continuity comes from the clocks and
// weights in the members. Positions add up, while rotations and scales multiply, so poses can
// overlap.
Animator::Pose Animator::ComputePose(float dt) {
  Pose pose;
  // Walk: a bob and a waddle whose pace follows the speed.
  const float moveSpeed = GetFloat("MoveSpeed");
  // At 8 per second the walk fades in or out in 0.125 seconds, and the bob goes on during the
  // fade.
  walkWeight_ = Approach(walkWeight_, moveSpeed > 0.05f ? 1.0f : 0.0f, dt * 8.0f);
  if (walkWeight_ > 0) {
    // A speed of 2 gives 3 steps per second; from speed 6 on, the pace stays at 5.
    const float stepsPerSecond = std::clamp(2.0f + 0.5f * moveSpeed, 2.0f, 5.0f);
    // A foot meets the ground where the bob touches down: every half turn of the phase.
    const float before = walkPhase_, after = walkPhase_ + dt * stepsPerSecond * Math::kPi;
    // Counts the multiples of pi passed in this frame: at 3 steps per second and dt 0.1, a phase
    // of 0.9 pi moves to 1.2 pi and yields one step. This needs the phase before wrapping. No
    // steps are counted while the walk fades out.
    if (moveSpeed > 0.05f)
      stepsDue_ += static_cast<int>(std::floor(after / Math::kPi) - std::floor(before / Math::kPi));
    walkPhase_ = std::fmod(after, kTau);
    // The absolute sine gives two bobs per full phase, while the signed sine below leans to one
    // side and then the other.
    pose.position.y += 0.08f * walkWeight_ * std::abs(std::sin(walkPhase_));
    pose.rotation =
        pose.rotation * Math::AngleAxis(6.0f * walkWeight_ * std::sin(walkPhase_), Math::kForward);
  } else {
    walkPhase_ = 0;
  }

  // Teleport: one full turn about y.
  if (ConsumeTrigger("Teleport")) spinLeft_ = kSpinSeconds;
  if (spinLeft_ > 0) {
    spinLeft_ = std::max(0.0f, spinLeft_ - dt);
    const float u = 1.0f - spinLeft_ / kSpinSeconds;
    // Eases in and out: with 0.375 seconds left, u is 0.25 and the turn stands at 56.25 degrees.
    // It ends on 360, the same orientation as none, so there is no jump when the spin stops.
    const float eased = u * u * (3.0f - 2.0f * u);
    pose.rotation = pose.rotation * Math::AngleAxis(360.0f * eased, Math::kUp);
  }

  // Electrocution: a fast jitter with a stiff, bristling stretch that lasts while the flag is set,
  // large enough to read at phone size (a body is about 25 pixels across there).
  if (GetBool("Electrized") || GetBool("isElectrized")) {
    shakeTime_ += dt;
    // Each shake uses a different frequency, so the axes don't move in step and the motion looks
    // irregular.
    pose.position.x += 0.1f * std::sin(shakeTime_ * kTau * 13.0f);
    pose.position.z += 0.1f * std::sin(shakeTime_ * kTau * 17.0f);
    pose.position.y += 0.06f * std::abs(std::sin(shakeTime_ * kTau * 7.0f));
    pose.scale.y *= 1.0f + 0.15f * std::abs(std::sin(shakeTime_ * kTau * 9.0f));
    pose.rotation =
        pose.rotation * Math::AngleAxis(18.0f * std::sin(shakeTime_ * kTau * 11.0f), Math::kForward);
  } else {
    shakeTime_ = 0;
  }

  // Caught: slump forward and squash.
  slump_ = Approach(slump_, GetBool("isCatch") ? 1.0f : 0.0f, dt * 4.0f);
  if (slump_ > 0) {
    pose.position.y -= 0.1f * slump_;
    pose.rotation = pose.rotation * Math::AngleAxis(25.0f * slump_, Math::kRight);
    pose.scale.y *= 1.0f - 0.25f * slump_;
  }

  // "Open" pops, "Shoot" recoils.
  if (ConsumeTrigger("Open")) popLeft_ = kPopSeconds;
  if (popLeft_ > 0) {
    popLeft_ = std::max(0.0f, popLeft_ - dt);
    // Half a sine wave starts and ends at zero, so the scale rises from 1 to 1.2 and returns
    // without a jump. The recoil uses the same curve.
    pose.scale *= 1.0f + 0.2f * std::sin(Math::kPi * (1.0f - popLeft_ / kPopSeconds));
  }
  if (ConsumeTrigger("Shoot")) recoilLeft_ = kRecoilSeconds;
  if (recoilLeft_ > 0) {
    recoilLeft_ = std::max(0.0f, recoilLeft_ - dt);
    const float k = std::sin(Math::kPi * (1.0f - recoilLeft_ / kRecoilSeconds));
    pose.position.z -= 0.15f * k;
    pose.scale *= 1.0f + 0.08f * k;
  }

  // The named looping animation.
  if (playingKind_ != Kind::None) {
    playTime_ += dt;
    // The lower bound keeps a zero or negative period from breaking the division.
    const float period = std::max(playing_.period, 1e-3f);
    const float u = playTime_ / period;
    switch (playingKind_) {
      case Kind::Pulse:
        // Starts at scale 1 and peaks at 1 + amplitude halfway through the cycle, 1.1 for an
        // amplitude of 0.1.
        pose.scale *= 1.0f + playing_.amplitude * 0.5f * (1.0f - std::cos(kTau * u));
        break;
      case Kind::Bounce:
        pose.position.y += playing_.amplitude * std::abs(std::sin(Math::kPi * u));
        break;
      case Kind::Spin:
        pose.rotation =
            pose.rotation * Math::AngleAxis(std::fmod(360.0f * playing_.amplitude * u, 360.0f), Math::kUp);
        break;
      case Kind::None:
        break;
    }
  }
  return pose;
}

// Here applied records the offset now on the target, and it must belong to that same transform. If
// the game's height is 1 and the offset goes from 0.08 to 0.05, 1.08 becomes 1.05.
void Animator::ApplyTo(Transform& target, const Pose& pose, Pose& applied) {
  const bool same =
      pose.position == applied.position && pose.rotation == applied.rotation && pose.scale == applied.scale;
  if (same) return;
  target.SetLocalPosition(target.LocalPosition() - applied.position + pose.position);
  // The offset sits on the right of the game's rotation, so its inverse must be multiplied in
  // first to cancel it; the order can't be swapped.
  target.SetLocalRotation(target.LocalRotation() * glm::inverse(applied.rotation) * pose.rotation);
  Vec3 s = target.LocalScale();
  // A game scale of 2 under an offset of 1.1 reads 2.2, and a new offset of 1.2 makes it 2.4. A
  // zero offset can't be divided out, so that axis keeps its present value.
  for (int i = 0; i < 3; ++i)
    s[i] = (applied.scale[i] != 0.0f ? s[i] / applied.scale[i] : s[i]) * pose.scale[i];
  target.SetLocalScale(s);
  applied = pose;
}

// A target that is gone is skipped, but both records are reset regardless, so the next target
// starts with no offset on it.
void Animator::RemoveOffsets() {
  if (Transform* t = target_.Get()) ApplyTo(*t, Pose{}, applied_);
  if (Transform* t = lidTarget_.Get()) ApplyTo(*t, Pose{}, lidApplied_);
  applied_ = lidApplied_ = Pose{};
}

void Animator::Advance(float dt) {
  dt *= speed_;
  Transform& target = Target();
  if (target_.Get() != &target) {  // the model changed: leave the old one as the game left it
    RemoveOffsets();
    target_ = Ref<Transform>(&target);
  }
  const Pose pose = ComputePose(dt);
  ApplyTo(target, pose, applied_);
  // Footsteps fire after the pose is on the model, so receivers see this frame's pose. A long
  // frame can owe several.
  for (; stepsDue_ > 0; --stepsDue_) Fire("PlayFeedback1");

  lid_ = Approach(lid_, GetBool("isOpen") ? 1.0f : 0.0f, dt * 3.0f);
  // The search is repeated on every call, so a lid added or replaced later is picked up. Any "Lid"
  // beats a "Door", however deep it is.
  Transform* lid = FindDescendant(target, "Lid");
  if (!lid) lid = FindDescendant(target, "Door");
  // The old lid gets its offset taken off, and the record returns to identity because the new one
  // carries none yet.
  if (lidTarget_.Get() != lid) {
    if (Transform* old = lidTarget_.Get()) ApplyTo(*old, Pose{}, lidApplied_);
    lidApplied_ = Pose{};
    lidTarget_ = Ref<Transform>(lid);
  }
  if (lid) {
    Pose lidPose;
    // At 3 per second, a full swing of 110 degrees takes a third of a second.
    lidPose.rotation = Math::AngleAxis(-110.0f * lid_, Math::kRight);
    ApplyTo(*lid, lidPose, lidApplied_);
  }
}

}  // namespace engine
