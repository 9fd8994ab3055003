#pragma once

namespace engine {

// Registers the audio components by data name: "AudioSource", "AudioListener". Safe to call again.
void RegisterAudioTypes();

} // namespace engine
