#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

// The backend of a headless run: silence. The audio model alone keeps the state.
class NullAudioBackend final : public AudioBackend {
public:
    void Play(VoiceId, const AudioClip&, const VoiceSettings&, float) override {}
    void Stop(VoiceId) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void SetSettings(VoiceId, const VoiceSettings&) override {}
    void Seek(VoiceId, float) override {}
    void SetListenerVolume(float) override {}
    void SetListenerPause(bool) override {}
};

} // namespace engine
