// AudioSource: plays one clip at a time on its object: play, stop, loop, volume, and play-on-awake
// (which plays every time the source is enabled, so a looping source under an object that is
// switched on and off plays while the object is active). A source that is disabled, or whose
// object is deactivated or destroyed, stops.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // Changing the clip stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);
  // Loads the clip through the mixer's cache ("Sounds/coin.wav").
  void SetClip(std::string_view assetPath);

  // Plays the clip from its start (restarting it when already playing). Nothing happens for an
  // empty clip or, with a warning, on a source that is not active and enabled.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds into the clip (0 when not playing).
  double Time() const;

  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  // The mixer group it plays in (effects unless set): the group's volume applies on top of its own.
  AudioGroup Group() const { return group_; }
  void SetGroup(AudioGroup group);
  // Its volume as heard now, group and master included (0 when not playing).
  float HeardVolume() const;
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void RegisterAudioComponents();
  AudioMixer* Mixer() const;
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool playOnAwake_ = false;
  AudioGroup group_ = AudioGroup::Effects;
  uint64_t voice_ = 0;
};

}  // namespace engine
