/*
 * Drives an AudioFader for the audio source on the same object. Awake hands the source to the
 * fader and sets the starting volume; the fade calls start a change, and Update advances it by the
 * frame time until the fader leaves its two fade states. m_bFrameWork lets Update return at once
 * between fades.
 */
#include "foundation/SoundEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void SoundEffects::Describe(engine::TypeBuilder& b) {
    b.Field("_TimeFadeIn", &SoundEffects::_TimeFadeIn);
    b.Field("_TimeFadeOut", &SoundEffects::_TimeFadeOut);
    b.Field("_FadeInCurve", &SoundEffects::_FadeInCurve);
    b.Field("_FadeOutCurve", &SoundEffects::_FadeOutCurve);
    b.Field("_Volume", &SoundEffects::_Volume);
    b.Field("_FadeInOnAwake", &SoundEffects::_FadeInOnAwake);
    b.Message("FadeIn", &SoundEffects::FadeIn);
    b.Message("FadeOut", &SoundEffects::FadeOut);
}

void SoundEffects::Awake() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    m_Fader.SetSource(source);
    if (!source) {
        engine::Log::Error("SoundEffects: " + gameObject()->name() + " has no audio source", gameObject());
        m_bFrameWork = false;
        return;
    }
    source->SetVolume(_Volume);
    if (!source->playOnAwake()) return;
    if (_FadeInOnAwake) FadeIn();
    else m_Fader.MarkPlaying();
}

AudioFader::Shape SoundEffects::FadeShape() const {
    // Built anew for each call, so a changed time or curve counts from the next step. The curves
    // are passed by address and belong to this component.
    return AudioFader::Shape{_TimeFadeIn, _TimeFadeOut, &_FadeInCurve, &_FadeOutCurve, 1.0f};
}

void SoundEffects::FollowFade() {
    const EState state = m_Fader.State();
    m_bFrameWork = state == FADE_IN || state == FADE_OUT;
}

void SoundEffects::FadeIn() {
    if (!m_Fader.Source()) return;
    m_Fader.FadeIn(FadeShape());
    FollowFade();
}

void SoundEffects::FadeOut() {
    m_Fader.FadeOut(FadeShape());
    FollowFade();
}

void SoundEffects::Update() {
    if (!m_bFrameWork) return;
    // The source can be gone in mid-fade; the frame work then ends.
    if (!m_Fader.Source()) {
        m_bFrameWork = false;
        return;
    }
    m_Fader.Step(engine::Time::deltaTime(), FadeShape());
    FollowFade();
}

void SoundEffects::Play() { m_Fader.Play(_Volume); }

void SoundEffects::Play(uint64_t delay) { m_Fader.Play(delay); }

// Stop leaves m_bFrameWork as it is: after a stop in mid-fade, the next Update steps once more and
// FollowFade then clears the flag.
void SoundEffects::Stop() { m_Fader.Stop(); }

void SoundEffects::Pause() { m_Fader.Pause(); }

void SoundEffects::Resume() { m_Fader.Resume(); }

bool SoundEffects::IsPlaying() const { return m_Fader.IsPlaying(); }
