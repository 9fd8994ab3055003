#include "foundation/SoundEffects.h"

#include <algorithm>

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
    m_COAudioSource = GetComponent<engine::AudioSource>();
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) {
        engine::Log::Error("SoundEffects: " + gameObject()->name() + " has no audio source", gameObject());
        m_bFrameWork = false;
        return;
    }
    source->SetVolume(_Volume);
    if (!source->playOnAwake()) return;
    if (_FadeInOnAwake) FadeIn();
    else m_eState = PLAY;
}

float SoundEffects::Fraction(float length) const {
    if (!(length > 0.0f)) return 1.0f;
    return std::clamp(m_fFadeInOutTimer / length, 0.0f, 1.0f);
}

void SoundEffects::FadeIn() {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return;
    switch (m_eState) {
    case FADE_OUT:
        m_fFadeInOutTimer = _TimeFadeIn * Fraction(_TimeFadeOut);
        m_eState = FADE_IN;
        break;
    case STOP:
    case PAUSE:
        m_eState = FADE_IN;
        m_fFadeInOutTimer = 0.0f;
        source->SetVolume(_FadeInCurve.Evaluate(0.0f));
        source->Play();
        m_bFrameWork = true;
        break;
    default: return;
    }
    if (!(_TimeFadeIn > 0.0f)) EndFadeIn();
}

void SoundEffects::FadeOut() {
    switch (m_eState) {
    case FADE_IN:
        m_fFadeInOutTimer = _TimeFadeOut * Fraction(_TimeFadeIn);
        m_eState = FADE_OUT;
        break;
    case PLAY:
        m_fFadeInOutTimer = _TimeFadeOut;
        m_eState = FADE_OUT;
        m_bFrameWork = true;
        break;
    default: return;
    }
    if (!(_TimeFadeOut > 0.0f)) EndFadeOut();
}

void SoundEffects::EndFadeIn() {
    m_fFadeInOutTimer = std::max(_TimeFadeIn, 0.0f);
    m_eState = PLAY;
    m_bFrameWork = false;
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->SetVolume(_FadeInCurve.Evaluate(1.0f));
}

void SoundEffects::EndFadeOut() {
    m_fFadeInOutTimer = 0.0f;
    m_eState = STOP;
    m_bFrameWork = false;
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->SetVolume(_FadeOutCurve.Evaluate(0.0f));
}

void SoundEffects::Update() {
    if (!m_bFrameWork) return;
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) {
        m_bFrameWork = false;
        return;
    }
    const float step = engine::Time::deltaTime();
    switch (m_eState) {
    case FADE_IN:
        m_fFadeInOutTimer += step;
        if (m_fFadeInOutTimer >= _TimeFadeIn) EndFadeIn();
        else source->SetVolume(_FadeInCurve.Evaluate(Fraction(_TimeFadeIn)));
        break;
    case FADE_OUT:
        m_fFadeInOutTimer -= step;
        if (m_fFadeInOutTimer <= 0.0f) EndFadeOut();
        else source->SetVolume(_FadeOutCurve.Evaluate(Fraction(_TimeFadeOut)));
        break;
    default: m_bFrameWork = false; break;
    }
}

void SoundEffects::Play() {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return;
    source->SetVolume(_Volume);
    source->Play();
    m_eState = PLAY;
}

void SoundEffects::Play(uint64_t delay) {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return;
    source->Play(delay);
    m_eState = PLAY;
}

void SoundEffects::Stop() {
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->Stop();
    m_eState = STOP;
}

void SoundEffects::Pause() {
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->Pause();
    m_eState = PAUSE;
}

void SoundEffects::Resume() {
    if (m_eState != STOP && m_eState != PAUSE) return;
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->Play();
    m_eState = PLAY;
}

bool SoundEffects::IsPlaying() const {
    const engine::AudioSource* source = m_COAudioSource.Get();
    return source && source->isPlaying();
}
