// AudioClipField: lets component fields of clip type (and lists of clips) be read from files as
// asset paths ("Sounds/shock1.wav"), loaded through the mixer. Include only in registration files.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/RegistryBuilder.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<AudioClip>, void> {
  static void Read(const json& j, std::shared_ptr<AudioClip>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) ctx.Fail("expected a sound asset path");
    out = ctx.GetRuntime().GetService<AudioMixer>().LoadClip(j.get<std::string>());
  }
};

}  // namespace engine
