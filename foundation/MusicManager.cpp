#include "foundation/MusicManager.h"

#include <algorithm>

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
    m_bSubscribed = true;
    m_COAudioSource = GetComponent<engine::AudioSource>();
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) {
        engine::Log::Error("MusicManager: " + gameObject()->name() + " has no audio source; no music plays",
                           gameObject());
        m_bFrameWork = false;
        return;
    }
    if (_Songs.empty() && source->clip()) _Songs.push_back(source->clip());
}

void MusicManager::OnDestroy() {
    if (!m_bSubscribed) return;
    MonsterBoss::EventBossCreated -= engine::Callback<MonsterBoss*>(this, &MusicManager::EvBossEntered);
    MonsterBoss::EventBossKilled -= engine::Callback<MonsterBoss*>(this, &MusicManager::EvBossKilled);
    m_bSubscribed = false;
}

void MusicManager::Start() {
    engine::AudioSource* source = m_COAudioSource.Get();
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
    default: break;
    }
    source->SetVolume(m_fCurrentVolume);
    if (!_PlayOnAwake) return;
    if (_FadeInOnAwake) FadeIn();
    else m_eState = PLAY;
}

float MusicManager::Fraction(float length) const {
    if (!(length > 0.0f)) return 1.0f;
    return std::clamp(m_fFadeInOutTimer / length, 0.0f, 1.0f);
}

void MusicManager::ApplyVolume(float fraction) {
    if (engine::AudioSource* source = m_COAudioSource.Get())
        source->SetVolume(_FadeInOutCurve.Evaluate(fraction) * m_fCurrentVolume);
}

void MusicManager::FadeIn() {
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
        ApplyVolume(0.0f);
        source->Play();
        m_bFrameWork = true;
        break;
    default: return;
    }
    if (!(_TimeFadeIn > 0.0f)) EndFadeIn();
}

void MusicManager::FadeOut() {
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
    default: break;
    }
    m_CONextAudioClip.reset();
    if (m_eState == FADE_OUT && !(_TimeFadeOut > 0.0f)) EndFadeOut();
}

void MusicManager::EndFadeIn() {
    m_fFadeInOutTimer = std::max(_TimeFadeIn, 0.0f);
    m_eState = PLAY;
    m_bFrameWork = m_eMusicType == SONG;
    ApplyVolume(1.0f);
}

void MusicManager::EndFadeOut() {
    m_fFadeInOutTimer = 0.0f;
    m_bFrameWork = false;
    m_eState = STOP;
    ApplyVolume(0.0f);
    if (!m_CONextAudioClip) return;
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->SetClip(std::move(m_CONextAudioClip));
    m_CONextAudioClip.reset();
    FadeIn();
}

void MusicManager::Update() {
    if (!m_bFrameWork) return;
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) {
        m_bFrameWork = false;
        return;
    }
    const float step = engine::Time::fixedDeltaTime();
    switch (m_eState) {
    case STOP:
    case PAUSE: m_bFrameWork = false; break;
    case FADE_IN:
        m_fFadeInOutTimer += step;
        if (m_fFadeInOutTimer >= _TimeFadeIn) EndFadeIn();
        else ApplyVolume(Fraction(_TimeFadeIn));
        break;
    case FADE_OUT:
        m_fFadeInOutTimer -= step;
        if (m_fFadeInOutTimer <= 0.0f) EndFadeOut();
        else ApplyVolume(Fraction(_TimeFadeOut));
        break;
    case PLAY: {
        const std::shared_ptr<engine::AudioClip>& clip = source->clip();
        if (m_eMusicType == AMBIENT || _Songs.size() < 2 || !clip) {
            m_bFrameWork = false;
            break;
        }
        if (source->time() >= clip->length() - _TimeFadeOut) {
            m_nCurrentSongIndex = (m_nCurrentSongIndex + 1) % static_cast<int>(_Songs.size());
            FadeOutFadeIn(_Songs[static_cast<size_t>(m_nCurrentSongIndex)], SONG);
        }
        break;
    }
    }
}

void MusicManager::FadeOutFadeIn(std::shared_ptr<engine::AudioClip> coNextMusic, EMusicType eMusicType) {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return;
    const std::shared_ptr<engine::AudioClip>& current = source->clip();
    if (coNextMusic && current && coNextMusic->name() == current->name() && m_eState == PLAY) return;
    m_eMusicType = eMusicType;
    FadeOut();
    if (!coNextMusic) return;
    if (m_eState == STOP) {
        source->SetClip(std::move(coNextMusic));
        FadeIn();
    } else {
        m_CONextAudioClip = std::move(coNextMusic);
    }
}

void MusicManager::EnableSound(bool bEnabled) { engine::AudioListener::SetVolume(bEnabled ? 1.0f : 0.0f); }

void MusicManager::Play() {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return;
    source->SetVolume(m_fCurrentVolume);
    source->Play();
    m_eState = PLAY;
}

void MusicManager::Play(uint64_t delay) {
    engine::AudioSource* source = m_COAudioSource.Get();
    if (!source) return;
    source->Play(delay);
    m_eState = PLAY;
}

void MusicManager::Stop() {
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->Stop();
    m_eState = STOP;
}

void MusicManager::Pause() {
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->Pause();
    m_eState = PAUSE;
}

void MusicManager::Resume() {
    if (m_eState != STOP && m_eState != PAUSE) return;
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->Play();
    m_eState = PLAY;
}

bool MusicManager::IsPlaying() const {
    const engine::AudioSource* source = m_COAudioSource.Get();
    return source && source->isPlaying();
}

void MusicManager::LoadAmbient() {
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->SetClip(_Ambient);
    m_fCurrentVolume = _AmbientVolume;
}

void MusicManager::LoadMusic() {
    if (engine::AudioSource* source = m_COAudioSource.Get()) source->SetClip(COInitClip());
    m_fCurrentVolume = _Volume;
}

std::shared_ptr<engine::AudioClip> MusicManager::COInitClip() const {
    if (m_nCurrentSongIndex < 0 || m_nCurrentSongIndex >= static_cast<int>(_Songs.size())) return nullptr;
    return _Songs[static_cast<size_t>(m_nCurrentSongIndex)];
}

void MusicManager::EvBossEntered(MonsterBoss* coBoss) {
    (void)coBoss;
    if (m_nBossesOnStage++ == 0 && MusicEnabled() == kMusicSongs) FadeOutFadeIn(_Ambient, AMBIENT);
}

void MusicManager::EvBossKilled(MonsterBoss* coBoss) {
    (void)coBoss;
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
    if (songs) FadeOutFadeIn(COInitClip(), SONG);
    m_nBossesOnStage = 0;
}
