// AudioTypes: registers the audio components (AudioSource) and their file fields.
#pragma once

namespace engine {
// Safe to call more than once.
void RegisterAudioComponents();
}  // namespace engine
