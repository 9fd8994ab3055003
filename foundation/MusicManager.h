#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class AudioClip;
class AudioSource;
class TypeBuilder;
} // namespace engine

class MonsterBoss;

// The scene's background music on its object's audio source: a playlist of songs that follow one
// another with a fade-out and a fade-in, or the ambient clip alone.
//
// The plain preference "MusicEnabled" (default 1), read when the manager starts, decides: 1 plays
// the songs at `_Volume`; 0 the ambient clip at `_AmbientVolume`; -1 sets the listener volume to 0
// and plays nothing. While a boss is on the stage (and "MusicEnabled" is 1) the music cross-fades
// to the ambient clip and returns to the current song when the last boss is gone; a stage restart
// brings back the current song (or the ambient clip).
//
// Fader states and their changes:
//   FadeIn:  FADE_OUT -> FADE_IN at the same fraction; STOP or PAUSE -> FADE_IN from silence (plays
//            the source); PLAY and FADE_IN unchanged.
//   FadeOut: FADE_IN -> FADE_OUT at the same fraction; PLAY -> FADE_OUT from full; always drops the
//            queued next clip.
//   Fades advance by the engine's fixed time step once per frame; the volume is
//   `_FadeInOutCurve`(fraction) x the current volume. A fade-in ends in PLAY; a fade-out ends in STOP
//   (the source goes on at the curve's silent value) and fades in the queued clip, if any. A fade
//   time of 0 or less is instant. In PLAY, with two or more songs, the next song (wrapping to the
//   first) is cross-faded in once playback reaches the clip's length - `_TimeFadeOut`.
//
// A newer manager takes over `instance` silently. Without an audio source it logs an error and
// does nothing. Main thread only.
class MusicManager : public engine::Component {
public:
    enum EState { STOP = 0, PAUSE = 1, PLAY = 2, FADE_IN = 3, FADE_OUT = 4 };
    enum EMusicType { SONG = 0, AMBIENT = 1 };

    static constexpr const char* kMusicEnabledKey = "MusicEnabled";
    static constexpr int kMusicSongs = 1;
    static constexpr int kMusicAmbientOnly = 0;
    static constexpr int kMusicSoundOff = -1;
    static constexpr float kDefaultTimeFadeIn = 2.0f;
    static constexpr float kDefaultTimeFadeOut = 1.0f;
    static constexpr float kDefaultVolume = 1.0f;
    static constexpr float kDefaultAmbientVolume = 0.85f;

    // The music manager of the running scene; reads null once it is gone.
    static inline engine::Handle<MusicManager> instance;

    float _TimeFadeIn = kDefaultTimeFadeIn;
    // Also how long before a song's end the next song starts.
    float _TimeFadeOut = kDefaultTimeFadeOut;
    // Volume factor by fade fraction (0 the silent end, 1 the full end), both ways.
    engine::AnimationCurve _FadeInOutCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _Volume = kDefaultVolume;
    bool _FadeInOnAwake = true;
    std::shared_ptr<engine::AudioClip> _Ambient;
    float _AmbientVolume = kDefaultAmbientVolume;
    // The playlist; when empty it becomes the source's own clip alone.
    std::vector<std::shared_ptr<engine::AudioClip>> _Songs;
    bool _PlayOnAwake = true;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void FadeIn();
    void FadeOut();
    // Fades the current clip out and this one in as that type; nothing when this clip already
    // plays steadily. While paused the clip is only queued. A null clip only fades out.
    void FadeOutFadeIn(std::shared_ptr<engine::AudioClip> coNextMusic, EMusicType eMusicType);
    // The listener volume (everything heard) 1 or 0.
    static void EnableSound(bool bEnabled);
    // Volume = the current volume, play, PLAY.
    void Play();
    // Plays after the delay (samples at AudioSource::kDelaySampleRate), PLAY.
    void Play(uint64_t delay);
    void Stop();
    void Pause();
    // From STOP or PAUSE only: play, PLAY.
    void Resume();
    bool IsPlaying() const;
    // Clip = the ambient clip, current volume = `_AmbientVolume`.
    void LoadAmbient();
    // Clip = the current song, current volume = `_Volume`.
    void LoadMusic();

    bool BossOnStage() const { return m_nBossesOnStage > 0; }
    // The current song (null when the playlist is empty).
    std::shared_ptr<engine::AudioClip> COInitClip() const;

    // Handlers of MonsterBoss::EventBossCreated and EventBossKilled, subscribed from wake to
    // destruction: only the count and "MusicEnabled" 1 matter.
    void EvBossEntered(MonsterBoss* coBoss);
    void EvBossKilled(MonsterBoss* coBoss);
    // The stage restarts: back to the current song ("MusicEnabled" 1) or the ambient clip, and no
    // boss counted. Virtual so a test can stand in for the manager.
    virtual void EvRestartStage();

    EState State() const { return m_eState; }
    EMusicType MusicType() const { return m_eMusicType; }
    float FadeTimer() const { return m_fFadeInOutTimer; }
    float CurrentVolume() const { return m_fCurrentVolume; }
    int CurrentSongIndex() const { return m_nCurrentSongIndex; }
    int BossesOnStage() const { return m_nBossesOnStage; }
    // The clip queued to fade in when the running fade-out ends.
    const std::shared_ptr<engine::AudioClip>& NextClip() const { return m_CONextAudioClip; }
    // Whether the per-frame work (fades, playlist) is on.
    bool FrameWorkOn() const { return m_bFrameWork; }
    engine::AudioSource* Source() const { return m_COAudioSource.Get(); }

private:
    static int MusicEnabled();
    float Fraction(float length) const;
    void ApplyVolume(float fraction);
    void EndFadeIn();
    void EndFadeOut();

    engine::Handle<engine::AudioSource> m_COAudioSource;
    EState m_eState = STOP;
    EMusicType m_eMusicType = SONG;
    std::shared_ptr<engine::AudioClip> m_CONextAudioClip;
    int m_nBossesOnStage = 0;
    int m_nCurrentSongIndex = 0;
    float m_fFadeInOutTimer = 0.0f;
    float m_fCurrentVolume = 1.0f;
    bool m_bFrameWork = true;
    bool m_bSubscribed = false;
};
