// AudioTypes: AudioSource as scene and template files name it.
//
//   {"type": "AudioSource", "clip": "Sounds/theme.ogg", "loop": true, "volume": 0.6,
//    "playOnAwake": true}
// "playOnEnable" is accepted as another name of "playOnAwake".
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents() {
  RegisterComponent<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip_)
      .Field("loop", &AudioSource::loop_)
      .Custom("volume",
              [](AudioSource& s, const json& j, LoadContext& ctx) {
                float v = 1;
                ReadField(j, v, ctx);
                s.SetVolume(v);
              })
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Field("playOnEnable", &AudioSource::playOnAwake_);
}

}  // namespace engine
