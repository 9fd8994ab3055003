/*
 * Runs the background music as a small state machine: public calls and boss events change the
 * fader, and Update advances it only while m_bFrameWork is on. A finished fade goes through
 * AfterFade, which arms the playlist watch or starts the queued clip. Awake must come before
 * Start, because it hands the source to the fader and fills an empty playlist. m_fCurrentVolume is
 * the full level handed to the fader, so it has to be set before a fade begins.
 */
#include "foundation/MusicManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "monsters/MonsterBoss.h"

void MusicManager::Describe(engine::TypeBuilder& b) {
    b.Field("_TimeFadeIn", &MusicManager::_TimeFadeIn);
    b.Field("_TimeFadeOut", &MusicManager::_TimeFadeOut);
    b.Field("_FadeInOutCurve", &MusicManager::_FadeInOutCurve);
    b.Field("_Volume", &MusicManager::_Volume);
    b.Field("_FadeInOnAwake", &MusicManager::_FadeInOnAwake);
    b.Field("_Ambient", &MusicManager::_Ambient);
    b.Field("_AmbientVolume", &MusicManager::_AmbientVolume);
    b.Field("_Songs", &MusicManager::_Songs);
    b.Field("_PlayOnAwake", &MusicManager::_PlayOnAwake);
    b.Message("FadeIn", &MusicManager::FadeIn);
    b.Message("FadeOut", &MusicManager::FadeOut);
    b.Message("EvRestartStage", &MusicManager::EvRestartStage);
}

int MusicManager::MusicEnabled() { return PlayerPrefsWrapper::GetInt(kMusicEnabledKey, kMusicSongs); }

void MusicManager::Awake() {
    instance = this;
    MonsterBoss::EventBossCreated += engine::Callback<MonsterBoss*>(this, &MusicManager::EvBossEntered);
    MonsterBoss::EventBossKilled += engine::Callback<MonsterBoss*>(this, &MusicManager::EvBossKilled);
    // Set before the source check, so OnDestroy also unsubscribes a manager that has no source.
    m_bSubscribed = true;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    m_Fader.SetSource(source);
    if (!source) {
        engine::Log::Error("MusicManager: " + gameObject()->name() + " has no audio source; no music plays",
                           gameObject());
        m_bFrameWork = false;
        return;
    }
    // Taken before Start can put the ambient clip on the source, so COInitClip can still return
    // the scene's own clip later.
    if (_Songs.empty() && source->clip()) _Songs.push_back(source->clip());
}

void MusicManager::OnDestroy() {
    if (!m_bSubscribed) return;
    MonsterBoss::EventBossCreated -= engine::Callback<MonsterBoss*>(this, &MusicManager::EvBossEntered);
    MonsterBoss::EventBossKilled -= engine::Callback<MonsterBoss*>(this, &MusicManager::EvBossKilled);
    m_bSubscribed = false;
}

void MusicManager::Start() {
    engine::AudioSource* source = Source();
    if (!source) return;
    switch (MusicEnabled()) {
    case kMusicSoundOff:
        engine::AudioListener::SetVolume(0.0f);
        m_eMusicType = SONG;
        return;
    case kMusicSongs:
        m_eMusicType = SONG;
        m_fCurrentVolume = _Volume;
        break;
    case kMusicAmbientOnly:
        source->SetClip(_Ambient);
        m_fCurrentVolume = _AmbientVolume;
        m_eMusicType = AMBIENT;
        break;
    // Any other stored value keeps the initial state: type SONG at volume 1, with the source's
    // clip unchanged.
    default: break;
    }
    source->SetVolume(m_fCurrentVolume);
    if (!_PlayOnAwake) return;
    if (_FadeInOnAwake) FadeIn();
    else m_Fader.MarkPlaying();
}

AudioFader::Shape MusicManager::FadeShape() const {
    // Built anew for each fader call, so a changed volume or fade time reaches a running fade at
    // its next step.
    return AudioFader::Shape{_TimeFadeIn, _TimeFadeOut, &_FadeInOutCurve, &_FadeInOutCurve, m_fCurrentVolume};
}

void MusicManager::AfterFade(AudioFader::EEnded ended) {
    switch (ended) {
    case AudioFader::EEnded::FADE_IN:
        // Only songs need watching in PLAY (for the next one).
        m_bFrameWork = m_eMusicType == SONG;
        break;
    case AudioFader::EEnded::FADE_OUT:
        // Cleared first because the FadeIn below may switch it on again; with nothing queued, the
        // frame work stays off.
        m_bFrameWork = false;
        if (m_CONextAudioClip) {
            if (engine::AudioSource* source = Source()) source->SetClip(std::move(m_CONextAudioClip));
            // The move already empties the pointer; the reset also drops the clip when the source
            // is gone.
            m_CONextAudioClip.reset();
            FadeIn();
        }
        break;
    case AudioFader::EEnded::NONE: break;
    }
}

void MusicManager::FadeIn() {
    if (!Source()) return;
    const AudioFader::EEnded ended = m_Fader.FadeIn(FadeShape());
    // Only a running fade needs Update. AfterFade comes last, so a fade that ends at once still
    // decides the flag.
    if (m_Fader.State() == FADE_IN) m_bFrameWork = true;
    AfterFade(ended);
}

void MusicManager::FadeOut() {
    const AudioFader::EEnded ended = m_Fader.FadeOut(FadeShape());
    if (m_Fader.State() == FADE_OUT) m_bFrameWork = true;
    // Dropped before AfterFade, so a fade-out that ends at once can't bring in a clip queued
    // earlier.
    m_CONextAudioClip.reset();
    AfterFade(ended);
}

void MusicManager::Update() {
    if (!m_bFrameWork) return;
    engine::AudioSource* source = Source();
    if (!source) {
        m_bFrameWork = false;
        return;
    }
    switch (m_Fader.State()) {
    case STOP:
    case PAUSE: m_bFrameWork = false; break;
    case FADE_IN:
    case FADE_OUT:
        // Real time: a fade lasts its seconds at any frame rate and speed factor.
        AfterFade(m_Fader.Step(engine::Time::unscaledDeltaTime(), FadeShape()));
        break;
    case PLAY: {
        const std::shared_ptr<engine::AudioClip>& clip = source->clip();
        // There is no next song to watch for, so the check stops until Play, Resume or a fade
        // turns it on again.
        if (m_eMusicType == AMBIENT || _Songs.size() < 2 || !clip) {
            m_bFrameWork = false;
            break;
        }
        // With a 180 s clip and a 1 s fade-out the change begins at 179 s, while the song still
        // has sound to fade.
        if (source->time() >= clip->length() - _TimeFadeOut) {
            // The index moves before the fade, so COInitClip already names the incoming song. With
            // three songs, 2 wraps to 0.
            m_nCurrentSongIndex = (m_nCurrentSongIndex + 1) % static_cast<int>(_Songs.size());
            FadeOutFadeIn(_Songs[static_cast<size_t>(m_nCurrentSongIndex)], SONG);
        }
        break;
    }
    }
}

void MusicManager::FadeOutFadeIn(std::shared_ptr<engine::AudioClip> coNextMusic, EMusicType eMusicType) {
    engine::AudioSource* source = Source();
    if (!source) return;
    const std::shared_ptr<engine::AudioClip>& current = source->clip();
    // Clips match by name, not by pointer. In any state but PLAY even the same clip goes through
    // the full change, for example to bring it back during its own fade-out.
    if (coNextMusic && current && coNextMusic->name() == current->name() && m_Fader.State() == PLAY) return;
    m_eMusicType = eMusicType;
    // FadeOut clears the queue, so the new clip can be stored only after this call.
    FadeOut();
    if (!coNextMusic) return;
    // A stopped fader has no fade-out left to wait for, so the clip goes in at once. Otherwise it
    // waits in the queue for AfterFade.
    if (m_Fader.State() == STOP) {
        source->SetClip(std::move(coNextMusic));
        FadeIn();
    } else {
        m_CONextAudioClip = std::move(coNextMusic);
    }
}

void MusicManager::EnableSound(bool bEnabled) { engine::AudioListener::SetVolume(bEnabled ? 1.0f : 0.0f); }

void MusicManager::Play() {
    if (!Source()) return;
    m_Fader.Play(m_fCurrentVolume);
    m_bFrameWork = true;
}

void MusicManager::Play(uint64_t delay) {
    if (!Source()) return;
    m_Fader.Play(delay);
    m_bFrameWork = true;
}

void MusicManager::Stop() { m_Fader.Stop(); }

void MusicManager::Pause() { m_Fader.Pause(); }

void MusicManager::Resume() {
    // A refused resume leaves the frame work as it was.
    if (m_Fader.Resume()) m_bFrameWork = true;
}

bool MusicManager::IsPlaying() const { return m_Fader.IsPlaying(); }

void MusicManager::LoadAmbient() {
    if (engine::AudioSource* source = Source()) source->SetClip(_Ambient);
    // Only stored here; the source gets this level with the next Play or fade.
    m_fCurrentVolume = _AmbientVolume;
}

void MusicManager::LoadMusic() {
    if (engine::AudioSource* source = Source()) source->SetClip(COInitClip());
    m_fCurrentVolume = _Volume;
}

std::shared_ptr<engine::AudioClip> MusicManager::COInitClip() const {
    // An empty playlist is covered too, since index 0 is then already out of range.
    if (m_nCurrentSongIndex < 0 || m_nCurrentSongIndex >= static_cast<int>(_Songs.size())) return nullptr;
    return _Songs[static_cast<size_t>(m_nCurrentSongIndex)];
}

void MusicManager::EvBossEntered(MonsterBoss* coBoss) {
    (void)coBoss;
    // The increment stands first so that bosses are counted whatever the music setting. Only the
    // step from 0 to 1 starts the ambient clip; a second boss just raises the count.
    if (m_nBossesOnStage++ == 0 && MusicEnabled() == kMusicSongs) FadeOutFadeIn(_Ambient, AMBIENT);
}

void MusicManager::EvBossKilled(MonsterBoss* coBoss) {
    (void)coBoss;
    // With two bosses the first kill leaves 1 and returns, and the second brings the song back. A
    // kill with none counted gives -1, which the last line sets to 0 again.
    if (--m_nBossesOnStage > 0) return;
    if (MusicEnabled() == kMusicSongs) FadeOutFadeIn(COInitClip(), SONG);
    m_nBossesOnStage = 0;
}

void MusicManager::EvRestartStage() {
    const bool songs = MusicEnabled() == kMusicSongs;
    if (m_nBossesOnStage == 0) {
        if (songs) FadeOutFadeIn(COInitClip(), SONG);
        else FadeOutFadeIn(_Ambient, AMBIENT);
        return;
    }
    // With bosses counted and songs switched off, the music is left as it is and only the count is
    // cleared.
    if (songs) FadeOutFadeIn(COInitClip(), SONG);
    m_nBossesOnStage = 0;
}
