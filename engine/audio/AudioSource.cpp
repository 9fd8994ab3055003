/*
 * Keeps the playback clock of sound sources and tells the backend what to play. State, position
 * and delay live here, and backend calls are skipped when there is no current AudioSystem, so
 * clips start, advance and end without one. Starting a clip, a delayed start or a one-shot puts
 * the source on a shared sounding list; AdvanceSounding moves the sources on it and drops those
 * that have fallen silent. The main clip uses one voice for the life of the source, while each
 * one-shot gets its own. Both lists hold raw pointers, which the destructor removes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr double kEndEpsilon = 1.0e-6; // seconds: a clip counts as ended this close to its end

AudioBackend::VoiceId NextVoice() {
    static AudioBackend::VoiceId next = 0;
    return ++next;
}

// Every source, and those that may have something to advance; both oldest first, and made and
// gone together.
struct SourceLists {
    std::vector<AudioSource*> all;
    std::vector<AudioSource*> sounding;
};
SourceLists& Lists() {
    static SourceLists lists;
    return lists;
}
std::vector<AudioSource*>& Registry() { return Lists().all; }
std::vector<AudioSource*>& SoundingList() { return Lists().sounding; }

uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

AudioBackend* Backend() {
    AudioSystem* a = AudioSystem::Current();
    return a ? &a->backend() : nullptr;
}

double ClipLength(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->lengthAsDouble() : 0.0; }

} // namespace

AudioSource::AudioSource() : m_voice(NextVoice()), m_serial(NextSerial()) { Registry().push_back(this); }

AudioSource::~AudioSource() {
    if (AudioBackend* b = Backend()) {
        // A delayed start has no backend voice yet, so only a playing clip needs stopping.
        if (m_state == State::Playing) b->Stop(m_voice);
        for (const OneShot& o : m_oneShots) b->Stop(o.voice);
    }
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (m_sounding) {
        auto& sounding = SoundingList();
        sounding.erase(std::remove(sounding.begin(), sounding.end(), this), sounding.end());
    }
}

// Inserts by serial, so a source that starts late still stands in order of creation: 3 goes
// between 2 and 5. A source stopped since the last advance keeps its place and flag, so playing it
// again adds no duplicate.
void AudioSource::NoteSounding() {
    if (m_sounding) return;
    m_sounding = true;
    auto& sounding = SoundingList();
    const auto at = std::upper_bound(sounding.begin(), sounding.end(), m_serial,
                                     [](uint64_t serial, const AudioSource* s) { return serial < s->m_serial; });
    sounding.insert(at, this);
}

void AudioSource::AdvanceSounding(double seconds, int64_t frame) {
    // Advancing talks to the backend only, so no source joins or leaves the list meanwhile.
    auto& sounding = SoundingList();
    // Sources still sounding move down over the dropped ones in one pass: with B silent, A B C
    // becomes A C.
    size_t kept = 0;
    for (AudioSource* s : sounding) {
        s->Advance(seconds, frame);
        if (s->Silent()) s->m_sounding = false;
        else sounding[kept++] = s;
    }
    sounding.resize(kept);
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

void AudioSource::Describe(TypeBuilder& b) {
    b.Field("clip", &AudioSource::m_clip);
    b.Field("volume", &AudioSource::m_volume);
    b.Field("pitch", &AudioSource::m_pitch);
    b.Field("loop", &AudioSource::m_loop);
    b.Field("playOnAwake", &AudioSource::m_playOnAwake);
    b.Field("mute", &AudioSource::m_mute);
    b.Field("spatialBlend", &AudioSource::m_spatialBlend);
    b.Field("maxDistance", &AudioSource::m_maxDistance);
}

// Describe binds the members directly, so values set that way have not passed the clamps in the
// setters.
void AudioSource::Awake() {
    m_volume = std::clamp(m_volume, 0.0f, 1.0f);
    m_pitch = std::clamp(m_pitch, 0.0f, kMaxPitch);
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    if (m_state != State::Stopped) StopMain();
    m_clip = std::move(clip);
    m_time = 0.0;
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    PushSettings();
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = std::clamp(pitch, 0.0f, kMaxPitch);
    PushSettings();
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    PushSettings();
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    PushSettings();
}

VoiceSettings AudioSource::Settings(float volumeScale) const {
    VoiceSettings s;
    // Muting only zeroes the volume, so the clip keeps advancing and is heard further on when
    // unmuted.
    s.volume = m_mute ? 0.0f : m_volume * volumeScale;
    s.pitch = m_pitch;
    s.loop = m_loop;
    return s;
}

void AudioSource::PushSettings() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (m_state == State::Playing) b->SetSettings(m_voice, Settings());
    for (const OneShot& o : m_oneShots) {
        VoiceSettings s = Settings(o.volumeScale);
        s.loop = false;
        b->SetSettings(o.voice, s);
    }
}

bool AudioSource::CanPlay(const char* what, const AudioClip* clip) const {
    if (!isActiveAndEnabled()) {
        Log::Warning(std::string("AudioSource: cannot ") + what + " a disabled audio source", gameObject());
        return false;
    }
    if (!clip) {
        Log::Warning(std::string("AudioSource: ") + what + " without a clip", gameObject());
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (m_paused && m_state != State::Stopped) {
        UnPause();
        return;
    }
    if (!CanPlay("play", m_clip.get())) return;
    if (m_paused) UnPause(); // only one-shots were held; they go on beside the clip
    // A playing clip restarts at 0. A stopped one starts at m_time, which SetTime may have moved,
    // and a waiting delayed start is replaced by this one.
    StartMain(m_state == State::Playing ? 0.0 : m_time);
}

void AudioSource::Play(uint64_t delaySamples) {
    PlayDelayed(static_cast<float>(static_cast<double>(delaySamples) / kDelaySampleRate));
}

void AudioSource::PlayDelayed(float seconds) {
    // Written as a negation so that NaN also plays at once instead of waiting on a delay that
    // never runs out.
    if (!(seconds > 0.0f)) {
        Play();
        return;
    }
    if (!CanPlay("play", m_clip.get())) return;
    if (m_state == State::Playing) StopMain();
    if (m_paused) UnPause();
    m_state = State::Delayed;
    m_delay = seconds;
    m_time = 0.0;
    m_startFrame = Time::frameCount();
    NoteSounding();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay("play a one-shot on", clip.get())) return;
    OneShot o;
    o.voice = NextVoice();
    o.clip = std::move(clip);
    o.volumeScale = std::max(0.0f, volumeScale);
    o.startFrame = Time::frameCount();
    if (AudioBackend* b = Backend()) {
        VoiceSettings s = Settings(o.volumeScale);
        s.loop = false;
        b->Play(o.voice, *o.clip, s, 0.0f);
        // Held right after starting, so a one-shot added to a paused source waits for UnPause with
        // the rest.
        if (m_paused) b->Pause(o.voice);
    }
    m_oneShots.push_back(std::move(o));
    NoteSounding();
}

void AudioSource::Pause() {
    if (m_paused || (m_state == State::Stopped && m_oneShots.empty())) return;
    m_paused = true;
    if (AudioBackend* b = Backend()) {
        if (m_state == State::Playing) b->Pause(m_voice);
        for (const OneShot& o : m_oneShots) b->Pause(o.voice);
    }
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    if (AudioBackend* b = Backend()) {
        if (m_state == State::Playing) b->Resume(m_voice);
        for (const OneShot& o : m_oneShots) b->Resume(o.voice);
    }
}

void AudioSource::Stop() {
    m_paused = false;
    if (m_state != State::Stopped) StopMain();
    m_time = 0.0;
    if (AudioBackend* b = Backend())
        for (const OneShot& o : m_oneShots) b->Stop(o.voice);
    m_oneShots.clear();
}

void AudioSource::SetTime(float seconds) {
    m_time = std::clamp(static_cast<double>(seconds), 0.0, ClipLength(m_clip));
    if (m_state == State::Playing)
        if (AudioBackend* b = Backend()) b->Seek(m_voice, static_cast<float>(m_time));
}

// Needs a clip. Recording the frame keeps an advance in this same frame from moving a clip that
// has only just started.
void AudioSource::StartMain(double at) {
    m_state = State::Playing;
    m_delay = 0.0;
    m_time = at;
    m_startFrame = Time::frameCount();
    NoteSounding();
    if (AudioBackend* b = Backend()) b->Play(m_voice, *m_clip, Settings(), static_cast<float>(at));
}

void AudioSource::StopMain() {
    if (m_state == State::Playing)
        if (AudioBackend* b = Backend()) b->Stop(m_voice);
    m_state = State::Stopped;
    m_delay = 0.0;
    m_time = 0.0;
}

void AudioSource::CheckEnd() {
    const double length = ClipLength(m_clip);
    // A clip without length has nothing to wrap, and the division below is by length, so it stops
    // even when looping.
    if (length <= 0.0) {
        StopMain();
        return;
    }
    if (m_time < length - kEndEpsilon) return;
    if (!m_loop) {
        StopMain();
        return;
    }
    // Takes off whole lengths, so a step longer than the clip still lands right: 5.5 s in a 2 s
    // clip gives 1.5. Just short of the end, at 1.9999995, the epsilon counts the length as
    // complete and the small negative rest is raised to 0.
    m_time -= length * std::floor((m_time + kEndEpsilon) / length);
    m_time = std::max(0.0, m_time);
}

void AudioSource::Advance(double seconds, int64_t frame) {
    if (m_paused) return;
    // Pitch scales the position but not the delay, which runs in real time; at pitch 0 clips stand
    // still.
    const double step = seconds * m_pitch;
    if (m_state == State::Delayed && frame > m_startFrame) {
        m_delay -= seconds;
        if (m_delay <= 0.0) {
            // The delay ran out inside this step, so the clip starts as far in as it is late: 0.01
            // s left in a 0.03 s step at pitch 2 starts at 0.04. The cap keeps the start within
            // the clip, and CheckEnd then ends or wraps it if needed.
            const double late = -m_delay * m_pitch;
            StartMain(std::min(late, ClipLength(m_clip)));
            CheckEnd();
        }
    } else if (m_state == State::Playing && frame > m_startFrame) {
        m_time += step;
        CheckEnd();
    }
    AudioBackend* b = Backend();
    for (auto it = m_oneShots.begin(); it != m_oneShots.end();) {
        if (frame > it->startFrame) it->time += step;
        if (it->time >= ClipLength(it->clip) - kEndEpsilon && frame > it->startFrame) {
            if (b) b->Stop(it->voice);
            it = m_oneShots.erase(it);
        } else {
            ++it;
        }
    }
}

// A delayed start needs nothing here, because StartMain calls whichever backend is current when
// the delay ends. Voices start at their present position and are then held if the source is
// paused.
void AudioSource::Resync(AudioBackend& backend) {
    if (m_state == State::Playing) {
        backend.Play(m_voice, *m_clip, Settings(), static_cast<float>(m_time));
        if (m_paused) backend.Pause(m_voice);
    }
    for (const OneShot& o : m_oneShots) {
        VoiceSettings s = Settings(o.volumeScale);
        s.loop = false;
        backend.Play(o.voice, *o.clip, s, static_cast<float>(o.time));
        if (m_paused) backend.Pause(o.voice);
    }
}

} // namespace engine
