#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a clip on its object. The audio system advances it once per frame by the unscaled frame
// time x pitch (see AudioSystem); the installed backend makes it heard.
//
// Play starts the clip from the beginning (restarts it when it plays already; from the set `time`
// when it was stopped; resumes when paused). A disabled source, or one on an inactive object, does
// not play (a warning). Disabling the source or deactivating its object stops it; with playOnAwake
// it starts whenever it becomes enabled and active with a clip. Changing the clip stops the clip
// that plays. isPlaying is true while the clip or a one-shot plays or a delayed start waits, and
// false while paused.
//
// Data fields: "clip" (sound name), "volume", "pitch", "loop", "playOnAwake", "mute", and
// "spatialBlend" and "maxDistance", which are kept but have no effect (sound is not positional).
class AudioSource : public Component {
public:
    // Play(delay) counts the delay in samples at this rate, whatever the clip's own rate.
    static constexpr int kDelaySampleRate = 44100;
    static constexpr float kMaxPitch = 3.0f;

    AudioSource();
    ~AudioSource() override;
    static void Describe(TypeBuilder& b);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    // 0..1, clamped.
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    // 0..kMaxPitch, clamped; 2 plays twice as fast (and an octave higher), 0 holds the clip.
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);
    bool mute() const { return m_mute; }
    void SetMute(bool mute);
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool on) { m_playOnAwake = on; }
    float spatialBlend() const { return m_spatialBlend; }
    void SetSpatialBlend(float blend) { m_spatialBlend = blend; }
    float maxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float distance) { m_maxDistance = distance; }

    void Play();
    // Starts after `delaySamples` samples at kDelaySampleRate.
    void Play(uint64_t delaySamples);
    // Starts after `seconds` of real time (not scaled, not pitched).
    void PlayDelayed(float seconds);
    // Plays `clip` once over whatever plays, at volume x volumeScale, without touching the main
    // clip, its time or its state. Stop and Pause act on one-shots too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Holds the clip (and one-shots) where they are; UnPause or Play continues from there.
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot; the time goes back to 0.
    void Stop();
    bool isPlaying() const { return !m_paused && (m_state != State::Stopped || !m_oneShots.empty()); }
    bool isPaused() const { return m_paused; }

    // Playback position of the clip in seconds; 0 while stopped or waiting for a delayed start.
    float time() const { return static_cast<float>(m_time); }
    // Moves the position (clamped to the clip's length); on a stopped source the next Play starts there.
    void SetTime(float seconds);

    // ---- used by the audio system ----
    // Advances by `seconds` of real time during frame `frame`.
    void Advance(double seconds, int64_t frame);
    // Advances every source whose clip plays or waits to start or that has a one-shot (paused or
    // not), oldest first; a silent source has nothing to advance and costs nothing.
    static void AdvanceSounding(double seconds, int64_t frame);
    // Plays what runs now on a newly installed backend.
    void Resync(AudioBackend& backend);
    // Every source that exists, oldest first.
    static const std::vector<AudioSource*>& All();

private:
    enum class State { Stopped, Delayed, Playing };
    struct OneShot {
        AudioBackend::VoiceId voice = 0;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        double time = 0.0;
        int64_t startFrame = 0;
    };

    bool CanPlay(const char* what, const AudioClip* clip) const;
    bool Silent() const { return m_state == State::Stopped && m_oneShots.empty(); }
    // Puts the source on the sounding list (see AdvanceSounding) if it is not on it.
    void NoteSounding();
    void StartMain(double at);
    void StopMain();
    void CheckEnd();
    void PushSettings();
    VoiceSettings Settings(float volumeScale = 1.0f) const;

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;
    float m_spatialBlend = 0.0f;
    float m_maxDistance = 500.0f;

    State m_state = State::Stopped;
    bool m_paused = false;
    double m_time = 0.0;
    double m_delay = 0.0;
    int64_t m_startFrame = 0; // the frame in which the clip started; it advances from the next
    AudioBackend::VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
    uint64_t m_serial = 0;   // the order sources were made in
    bool m_sounding = false; // on the sounding list
};

} // namespace engine
