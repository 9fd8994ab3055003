#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "foundation/AudioFader.h"

namespace engine {
class AudioSource;
class TypeBuilder;
} // namespace engine

// A fader for any single audio source on its object (the results dialog's background sound). The
// states and changes are AudioFader's (shared with MusicManager), with these differences from the
// music: fades count the (scaled) frame time; the fade-in volume is `_FadeInCurve`(fraction) and
// the fade-out volume `_FadeOutCurve`(fraction), not multiplied by `_Volume`; there is no playlist
// and no queued clip, so the per-frame work stops in STOP, PAUSE and PLAY and at the end of either
// fade. When it wakes the volume
// becomes `_Volume`, and a source set to play on start fades in (`_FadeInOnAwake`) or just counts
// as playing. Without an audio source it logs an error and does nothing.
class SoundEffects : public engine::Component {
public:
    using EState = AudioFader::EState;
    static constexpr EState STOP = AudioFader::STOP;
    static constexpr EState PAUSE = AudioFader::PAUSE;
    static constexpr EState PLAY = AudioFader::PLAY;
    static constexpr EState FADE_IN = AudioFader::FADE_IN;
    static constexpr EState FADE_OUT = AudioFader::FADE_OUT;

    static constexpr float kDefaultTimeFadeIn = 2.0f;
    static constexpr float kDefaultTimeFadeOut = 1.0f;
    static constexpr float kDefaultVolume = 1.0f;

    float _TimeFadeIn = kDefaultTimeFadeIn;
    float _TimeFadeOut = kDefaultTimeFadeOut;
    engine::AnimationCurve _FadeInCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _FadeOutCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _Volume = kDefaultVolume;
    bool _FadeInOnAwake = true;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    void FadeIn();
    void FadeOut();
    // Volume = `_Volume`, play, PLAY.
    void Play();
    void Play(uint64_t delay);
    void Stop();
    void Pause();
    // From STOP or PAUSE only: play, PLAY.
    void Resume();
    bool IsPlaying() const;

    EState State() const { return m_Fader.State(); }
    float FadeTimer() const { return m_Fader.Timer(); }

private:
    AudioFader::Shape FadeShape() const;
    // Frame work only while a fade runs.
    void FollowFade();

    AudioFader m_Fader;
    bool m_bFrameWork = true;
};
