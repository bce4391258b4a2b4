// AudioSource: its voice in the mixer follows the source's enable state.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

// GetService is used where the mixer is expected to exist; Stop and the read-only queries use
// FindService and check for null instead.
AudioMixer* AudioSource::Mixer() const { return &GetRuntime().GetService<AudioMixer>(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the clip it already has returns before Stop, so a playing voice is not cut off.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetClip(std::string_view assetPath) { SetClip(Mixer()->LoadClip(assetPath)); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("cannot play the sound of '" + Owner().Name() + "': its audio source is not active");
    return;
  }
  AudioMixer* mixer = Mixer();
  // The mixer starts a new voice on each Play, so without this stop the old one would play on with
  // its id lost, and a looping one could not be stopped from here.
  if (voice_) mixer->Stop(voice_);
  // A null or empty clip gives 0, which leaves the source with no voice.
  voice_ = mixer->Play(clip_, volume_, loop_, group_);
}

void AudioSource::Stop() {
  if (!voice_) return;
  // The mixer may already be gone while the runtime tears down its objects.
  if (AudioMixer* mixer = GetRuntime().FindService<AudioMixer>()) mixer->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  // A voice_ other than 0 does not prove that sound is playing: the mixer drops a finished voice
  // while its id stays here, so the mixer has to be asked.
  if (!voice_) return false;
  AudioMixer* mixer = GetRuntime().FindService<AudioMixer>();
  return mixer && mixer->IsPlaying(voice_);
}

double AudioSource::Time() const {
  AudioMixer* mixer = voice_ ? GetRuntime().FindService<AudioMixer>() : nullptr;
  return mixer ? mixer->PlaybackTime(voice_) : 0.0;
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) Mixer()->SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
  // Limits the volume to 0-1, so 1.5 is kept as 1; the mixer's own SetVolume only stops it going
  // below 0.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) Mixer()->SetVolume(voice_, volume_);
}

void AudioSource::SetGroup(AudioGroup group) {
  group_ = group;
  if (voice_) Mixer()->SetGroup(voice_, group);
}

float AudioSource::HeardVolume() const {
  AudioMixer* mixer = voice_ ? GetRuntime().FindService<AudioMixer>() : nullptr;
  return mixer ? mixer->EffectiveVolume(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
