#pragma once
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class AudioSource;
}

// Plays one audio source and fades it in and out: the state machine the music manager and the
// sound-effect fader share. Its owner keeps the designer values (fade times, curves, volume) and
// passes them as a Shape with each call, and advances running fades with the frame time it
// chooses; whatever follows the end of a fade (a queued song, the playlist) stays with the owner.
//
// States and their changes:
//   FadeIn:  FADE_OUT -> FADE_IN at the same fraction; STOP or PAUSE -> FADE_IN from silence (plays
//            the source); PLAY and FADE_IN unchanged.
//   FadeOut: FADE_IN -> FADE_OUT at the same fraction; PLAY -> FADE_OUT from full; others unchanged.
//   A fade-in ends in PLAY at the fade-in curve's full value, a fade-out in STOP at the fade-out
//   curve's silent value (the source goes on playing at it). A fade time of 0 or less (or not a
//   number) is instant. The volume is curve(fraction) x Shape::volume.
class AudioFader {
public:
    enum EState { STOP = 0, PAUSE = 1, PLAY = 2, FADE_IN = 3, FADE_OUT = 4 };
    // Which fade a call ended, if any.
    enum class EEnded { NONE, FADE_IN, FADE_OUT };

    // The owner's designer values of a fade; the curves must outlive the call.
    struct Shape {
        float timeIn = 0.0f;
        float timeOut = 0.0f;
        const engine::AnimationCurve* in = nullptr;
        const engine::AnimationCurve* out = nullptr;
        float volume = 1.0f;
    };

    void SetSource(engine::AudioSource* source);
    engine::AudioSource* Source() const { return m_COAudioSource.Get(); }
    EState State() const { return m_eState; }
    // Seconds into the fade-in, or left of the fade-out.
    float Timer() const { return m_fTimer; }

    EEnded FadeIn(const Shape& s);
    EEnded FadeOut(const Shape& s);
    // Advances a running fade by dt seconds; nothing in the other states.
    EEnded Step(float dt, const Shape& s);

    // PLAY without touching the source (one that plays by itself).
    void MarkPlaying() { m_eState = PLAY; }
    // Volume, play, PLAY.
    void Play(float volume);
    // Plays after the delay (samples at AudioSource::kDelaySampleRate), PLAY.
    void Play(uint64_t delay);
    void Stop();
    void Pause();
    // From STOP or PAUSE only: play, PLAY; true when it resumed.
    bool Resume();
    bool IsPlaying() const;

private:
    float Fraction(float length) const;
    void SetVolume(const engine::AnimationCurve* curve, float fraction, float volume);
    EEnded EndFadeIn(const Shape& s);
    EEnded EndFadeOut(const Shape& s);

    engine::Handle<engine::AudioSource> m_COAudioSource;
    EState m_eState = STOP;
    float m_fTimer = 0.0f;
};
