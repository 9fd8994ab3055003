#pragma once
#include <cstdint>

namespace engine {

class AudioClip;

// How a voice sounds. `volume` already includes the source's mute (0 when muted) and a one-shot's
// volume scale; the listener volume is applied by the backend on top.
struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

// What makes the sound heard: the audio model calls it as sources start, stop and change. Each
// playing clip is a voice with an id: a source's main clip keeps one id for the source's life, and
// every one-shot gets a fresh id; ids are never shared between sources. The model keeps the time itself and stops a
// non-looping voice when its clip ends, so a backend needs no callbacks. Every call is on the main thread.
class AudioBackend {
public:
    using VoiceId = uint64_t;

    virtual ~AudioBackend() = default;
    // Starts the voice (restarts it when it plays already) at `startTime` seconds into the clip.
    virtual void Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings, float startTime) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetSettings(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void Seek(VoiceId voice, float time) = 0;
    virtual void SetListenerVolume(float volume) = 0;
    virtual void SetListenerPause(bool paused) = 0;
};

} // namespace engine
