#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ProgressKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "foundation/AudioFader.h"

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
// The fades are AudioFader's (states and changes there); FadeOut also drops the queued next clip.
// Fades advance by the real (unscaled) frame time, so a fade takes its time at any frame rate
// and speed factor; the volume is `_FadeInOutCurve`(fraction) x the current volume both ways. A
// fade-out that ends fades in the queued clip, if any. In PLAY, with two or more songs, the next
// song (wrapping to the first) is cross-faded in once playback reaches the clip's length -
// `_TimeFadeOut`; Play and Resume take the playlist up again after Stop or Pause.
//
// A newer manager takes over `instance` silently. Without an audio source it logs an error and
// does nothing. Main thread only.
class MusicManager : public engine::Component {
public:
    using EState = AudioFader::EState;
    static constexpr EState STOP = AudioFader::STOP;
    static constexpr EState PAUSE = AudioFader::PAUSE;
    static constexpr EState PLAY = AudioFader::PLAY;
    static constexpr EState FADE_IN = AudioFader::FADE_IN;
    static constexpr EState FADE_OUT = AudioFader::FADE_OUT;
    enum EMusicType { SONG = 0, AMBIENT = 1 };

    static constexpr const char* kMusicEnabledKey = ProgressKeys::kMusicEnabled;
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
    // Volume = the current volume, play, PLAY (the playlist goes on).
    void Play();
    // Plays after the delay (samples at AudioSource::kDelaySampleRate), PLAY.
    void Play(uint64_t delay);
    void Stop();
    void Pause();
    // From STOP or PAUSE only: play, PLAY (the playlist goes on).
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

    EState State() const { return m_Fader.State(); }
    EMusicType MusicType() const { return m_eMusicType; }
    float FadeTimer() const { return m_Fader.Timer(); }
    float CurrentVolume() const { return m_fCurrentVolume; }
    int CurrentSongIndex() const { return m_nCurrentSongIndex; }
    int BossesOnStage() const { return m_nBossesOnStage; }
    // The clip queued to fade in when the running fade-out ends.
    const std::shared_ptr<engine::AudioClip>& NextClip() const { return m_CONextAudioClip; }
    // Whether the per-frame work (fades, playlist) is on.
    bool FrameWorkOn() const { return m_bFrameWork; }
    engine::AudioSource* Source() const { return m_Fader.Source(); }

private:
    static int MusicEnabled();
    AudioFader::Shape FadeShape() const;
    // What follows the end of a fade: the playlist's watch after a song's fade-in, the queued
    // clip after a fade-out.
    void AfterFade(AudioFader::EEnded ended);

    AudioFader m_Fader;
    EMusicType m_eMusicType = SONG;
    std::shared_ptr<engine::AudioClip> m_CONextAudioClip;
    int m_nBossesOnStage = 0;
    int m_nCurrentSongIndex = 0;
    float m_fCurrentVolume = 1.0f;
    bool m_bFrameWork = true;
    bool m_bSubscribed = false;
};
