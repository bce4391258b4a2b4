// AudioTypes: AudioSource as scene and template files name it.
//
//   {"type": "AudioSource", "clip": "Sounds/theme.ogg", "loop": true, "volume": 0.6,
//    "playOnAwake": true, "group": "Music"}
// "group" is "Effects" (the default) or "Music".
// "playOnEnable" is accepted as another name of "playOnAwake".
#include "engine/audio/AudioTypes.h"

#include <string>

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
      .Custom("group",
              [](AudioSource& s, const json& j, LoadContext& ctx) {
                std::string name;
                ReadField(j, name, ctx);
                if (name == "Music")
                  s.SetGroup(AudioGroup::Music);
                else if (name == "Effects")
                  s.SetGroup(AudioGroup::Effects);
                else
                  ctx.Fail("unknown audio group '" + name + "' (Effects or Music)");
              })
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Field("playOnEnable", &AudioSource::playOnAwake_);
}

}  // namespace engine
