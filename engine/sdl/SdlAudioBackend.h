#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioBackend.h"
#include "engine/sdl/MixerDevice.h"

namespace engine::sdl {

// Makes the audio model heard through SDL_mixer. Each voice plays on a mixer channel; a clip's
// file (WAV or OGG) is decoded once on its first play and kept, a clip made in code is converted
// from its samples. Volume is the voice's volume on its channel and the listener's as the master
// volume; the listener's pause holds every channel.
//
// SDL_mixer has no pitch control, so pitch is made by resampling: a voice that starts with a pitch
// other than 1 plays a copy of its sound resampled by that factor (in steps of kPitchStep, at most
// kMaxPitchedSounds copies kept), which changes speed and pitch together as the model's clock
// expects. A pitch change reaches a playing voice at its next start; a pitch near 0 holds it. A
// looping voice always loops its whole clip: one started part-way (startTime > 0) begins at the
// start of the clip.
class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr float kPitchStep = 0.05f;
    static constexpr float kHoldPitch = 0.01f; // at or below: the voice holds
    static constexpr size_t kMaxPitchedSounds = 128;

    explicit SdlAudioBackend(std::shared_ptr<MixerDevice> device);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings, float startTime) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetSettings(VoiceId voice, const VoiceSettings& settings) override;
    void Seek(VoiceId voice, float time) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPause(bool paused) override;

    // ---- diagnostics (tests) ----
    // True while the voice has a mixer channel that plays (or holds) it.
    bool IsVoiceOnChannel(VoiceId voice) const;
    // True when the voice's channel is held (paused).
    bool IsVoiceHeld(VoiceId voice) const;
    size_t loadedSounds() const { return m_sounds.size(); }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    // A decoded sound in the device's format; `samples` holds the bytes when the chunk does not.
    struct Sound {
        ChunkPtr chunk;
        std::vector<std::uint8_t> samples;
        std::map<int, std::unique_ptr<Sound>> pitched; // by pitch in kPitchStep steps
    };
    struct Voice {
        Sound* sound = nullptr;
        ChunkPtr tail; // the part after a start offset
        int channel = -1;
        VoiceSettings settings;
        bool paused = false;
    };

    Sound* SoundFor(const AudioClip& clip);
    std::unique_ptr<Sound> Convert(const std::uint8_t* data, std::uint32_t bytes, std::uint16_t format, int channels,
                                   int frequency, const std::string& what);
    Sound* Pitched(Sound& base, float pitch);
    bool OnChannel(VoiceId id, const Voice& v) const;
    void Start(VoiceId id, Voice& v, float startTime);
    void Halt(VoiceId id, Voice& v);
    void ApplyVolume(const Voice& v) const;
    void ApplyHold(const Voice& v) const;
    void Prune();

    std::shared_ptr<MixerDevice> m_device; // first: closes after every chunk is freed
    std::unordered_map<std::string, std::unique_ptr<Sound>> m_sounds;
    std::unordered_set<std::string> m_failed; // reported once
    std::unordered_map<VoiceId, Voice> m_voices;
    std::vector<VoiceId> m_channelOwner;
    size_t m_pitchedCount = 0;
    bool m_listenerPaused = false;
    bool m_busyReported = false;
};

} // namespace engine::sdl
