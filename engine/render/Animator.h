// Animator: float, bool and trigger parameters that game code writes, and simple procedural poses
// driven by them on the model (a child named "Model", or the object itself); also plays one named
// looping animation (pulse, bounce, spin) for attention effects.
//
// Poses by parameter: "MoveSpeed" > 0.05 walks (a bob and a waddle); trigger "Teleport" spins once;
// "Electrized" / "isElectrized" shake; "isCatch" slumps; "isOpen" swings a child named "Lid" (or
// "Door") open; triggers "Open" and "Shoot" give a short pop and a recoil. A trigger stays set
// until a pose consumes it.
//
// Poses are applied as offsets on top of whatever the game sets on the model's transform: each
// frame the previous offset is taken off and the new one put on, so game code may still move the
// model (an officer's model lowered to the floor) without the animator undoing it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A component beside an Animator that hears the events its poses fire: each foot contact of the
// walk fires "PlayFeedback1" (a footstep), as a clip's animation event would call it by name.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view name) = 0;
};

// A named looping animation an Animator can play: kind "Pulse" (scale), "Bounce" (height) or
// "Spin" (turn about y).
struct AnimationClipInfo {
  std::string name;
  std::string kind = "Pulse";
  float period = 0.8f;     // seconds per cycle
  float amplitude = 0.1f;  // scale fraction, height in units, or turns per cycle for a spin
};

class Animator : public Component {
 public:
  enum class ParameterType { Float, Bool, Trigger };

  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Reads return 0 / false for a parameter that was never written.
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  bool GetTrigger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Plays the named animation from the clip list (or a kind name, "Pulse" / "Bounce" / "Spin",
  // with default settings); "" plays the first clip, else a pulse. An unknown name logs a warning.
  void Play(std::string_view name = "");
  void Stop();
  bool IsPlaying() const { return playingKind_ != Kind::None; }
  const std::string& PlayingName() const { return playing_.name; }
  // Speed multiplier of every pose and animation.
  float Speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }

  const std::vector<AnimationClipInfo>& Clips() const { return clips_; }
  void AddClip(AnimationClipInfo clip) { clips_.push_back(std::move(clip)); }

  // The transform poses move: the "Model" child when there is one, else the object itself.
  Transform& Target() const;
  // Advances poses by dt seconds (the after-frame step calls it with the scaled delta).
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  friend void RegisterRenderComponents();
  enum class Kind { None, Pulse, Bounce, Spin };
  struct Parameter {
    ParameterType type = ParameterType::Float;
    float value = 0;
  };
  struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
  };
  bool ConsumeTrigger(std::string_view name);
  Pose ComputePose(float dt);
  // Tells every AnimationEventReceiver on the object.
  void Fire(std::string_view event);
  void ApplyTo(Transform& target, const Pose& pose, Pose& applied);
  void RemoveOffsets();
  static Kind KindOf(std::string_view kind);

  std::unordered_map<std::string, Parameter> params_;
  std::vector<AnimationClipInfo> clips_;
  std::string autoPlay_;  // a clip played on enable
  float speed_ = 1.0f;

  AnimationClipInfo playing_;
  Kind playingKind_ = Kind::None;
  float playTime_ = 0;

  // Pose clocks.
  float walkPhase_ = 0;
  float spinLeft_ = 0;  // seconds of the teleport spin still to run
  float popLeft_ = 0, recoilLeft_ = 0;
  float shakeTime_ = 0;
  float slump_ = 0;       // 0 upright .. 1 slumped
  float lid_ = 0;         // 0 shut .. 1 open
  float walkWeight_ = 0;  // eases the walk in and out
  int stepsDue_ = 0;      // foot contacts passed in this frame's walk

  Ref<Transform> target_, lidTarget_;
  Pose applied_, lidApplied_;
};

}  // namespace engine
