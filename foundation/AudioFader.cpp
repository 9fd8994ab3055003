/*
 * Runs both fades on a single timer that counts up while fading in and down while fading out.
 * FadeIn and FadeOut set the direction, Step moves the timer and sets the volume, and the two
 * EndFade methods settle the final state and tell the caller which fade ended.
 */
#include "foundation/AudioFader.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

void AudioFader::SetSource(engine::AudioSource* source) { m_COAudioSource = source; }

float AudioFader::Fraction(float length) const {
    // Written as a negation so that a length that is not a number also counts as a full fraction.
    if (!(length > 0.0f)) return 1.0f;
    return std::clamp(m_fTimer / length, 0.0f, 1.0f);
}

void AudioFader::SetVolume(const engine::AnimationCurve* curve, float fraction, float volume) {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return;
    source->SetVolume((curve ? curve->Evaluate(fraction) : fraction) * volume);
}

AudioFader::EEnded AudioFader::FadeIn(const Shape& s) {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return EEnded::NONE;
    switch (m_eState) {
    case FADE_OUT:
        // The timer is still that of the fade-out here: 0.5 s left of 2 s is a fraction of 0.25,
        // which becomes 1 s into a 4 s fade-in.
        m_fTimer = s.timeIn * Fraction(s.timeOut);
        m_eState = FADE_IN;
        break;
    case STOP:
    case PAUSE:
        m_eState = FADE_IN;
        m_fTimer = 0.0f;
        SetVolume(s.in, 0.0f, s.volume);
        source->Play();
        break;
    default: return EEnded::NONE;
    }
    // A time of zero ends the fade within this call, so the caller gets FADE_IN back without any
    // Step.
    return s.timeIn > 0.0f ? EEnded::NONE : EndFadeIn(s);
}

AudioFader::EEnded AudioFader::FadeOut(const Shape& s) {
    switch (m_eState) {
    case FADE_IN:
        m_fTimer = s.timeOut * Fraction(s.timeIn);
        m_eState = FADE_OUT;
        break;
    case PLAY:
        // The fade-out timer counts down, so full volume means the whole time is left.
        m_fTimer = s.timeOut;
        m_eState = FADE_OUT;
        break;
    default: return EEnded::NONE;
    }
    return s.timeOut > 0.0f ? EEnded::NONE : EndFadeOut(s);
}

AudioFader::EEnded AudioFader::Step(float dt, const Shape& s) {
    switch (m_eState) {
    case FADE_IN:
        m_fTimer += dt;
        // Ending through EndFadeIn sets the curve's value at exactly 1, however far dt overshot.
        if (m_fTimer >= s.timeIn) return EndFadeIn(s);
        SetVolume(s.in, Fraction(s.timeIn), s.volume);
        return EEnded::NONE;
    case FADE_OUT:
        m_fTimer -= dt;
        if (m_fTimer <= 0.0f) return EndFadeOut(s);
        SetVolume(s.out, Fraction(s.timeOut), s.volume);
        return EEnded::NONE;
    default: return EEnded::NONE;
    }
}

AudioFader::EEnded AudioFader::EndFadeIn(const Shape& s) {
    m_fTimer = std::max(s.timeIn, 0.0f);
    m_eState = PLAY;
    SetVolume(s.in, 1.0f, s.volume);
    return EEnded::FADE_IN;
}

AudioFader::EEnded AudioFader::EndFadeOut(const Shape& s) {
    m_fTimer = 0.0f;
    m_eState = STOP;
    SetVolume(s.out, 0.0f, s.volume);
    return EEnded::FADE_OUT;
}

void AudioFader::Play(float volume) {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return;
    source->SetVolume(volume);
    source->Play();
    m_eState = PLAY;
}

void AudioFader::Play(uint64_t delay) {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return;
    source->Play(delay);
    m_eState = PLAY;
}

void AudioFader::Stop() {
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->Stop();
    m_eState = STOP;
}

void AudioFader::Pause() {
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->Pause();
    m_eState = PAUSE;
}

// A fade that was paused does not go on from here: the state becomes PLAY, which Step leaves
// alone.
bool AudioFader::Resume() {
    if (m_eState != STOP && m_eState != PAUSE) return false;
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->Play();
    m_eState = PLAY;
    return true;
}

bool AudioFader::IsPlaying() const {
    const engine::AudioSource* source = m_COAudioSource.Get();
    return source && source->isPlaying();
}
