/*
 * Plays clips as voices on SDL_mixer channels. Play finds or builds the clip's samples through
 * SoundFor, and Start picks a copy resampled for the voice's pitch, cuts off the part before the
 * start time and hands the rest to a free channel. The mixer reuses channels once a sound ends, so
 * m_channelOwner records which voice last took each one, and OnChannel must hold before a voice's
 * channel is touched. Pause, Resume and SetSettings change the stored voice first, then apply its
 * volume or hold to the channel if the voice still has it.
 */
#include "engine/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::sdl {

namespace {

constexpr int kBitsPerByte = 8;
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;

// 64-bit FNV-1a: each byte is mixed in before the multiplication, so the order of the bytes counts
// as well as their values.
uint64_t Hash(const void* data, size_t n) {
    uint64_t h = kFnvOffset;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= kFnvPrime;
    }
    return h;
}

// Maps 0..1 onto the mixer's integer scale, whose top is 128: 0.5 gives 64, and anything above 1
// stays at 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

} // namespace

void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

// Asking for -1 channels changes nothing and returns the current count, which sizes the owner
// table. Owner 0 marks a channel no voice holds.
SdlAudioBackend::SdlAudioBackend(std::shared_ptr<MixerDevice> device)
    : m_device(std::move(device)), m_channelOwner(static_cast<size_t>(Mix_AllocateChannels(-1)), 0) {}

SdlAudioBackend::~SdlAudioBackend() {
    // No channel may still read a chunk when the chunks go.
    Mix_HaltChannel(-1);
}

std::unique_ptr<SdlAudioBackend::Sound> SdlAudioBackend::Convert(const std::uint8_t* data, std::uint32_t bytes,
                                                                 std::uint16_t format, int channels, int frequency,
                                                                 const std::string& what) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), frequency, m_device->format(),
                          static_cast<Uint8>(m_device->channels()), m_device->frequency()) < 0) {
        Log::Error("cannot convert the sound " + what + ": " + SDL_GetError());
        return nullptr;
    }
    auto sound = std::make_unique<Sound>();
    // SDL converts in place and the data may grow on the way, so the buffer needs len_mult times
    // the source size, not just the final size.
    sound->samples.resize(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    if (bytes > 0) std::memcpy(sound->samples.data(), data, bytes);
    cvt.buf = sound->samples.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("cannot convert the sound " + what + ": " + SDL_GetError());
        return nullptr;
    }
    // len_cvt is set only by a conversion; when none was needed the samples keep their original
    // length.
    sound->samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : static_cast<int>(bytes)));
    // The chunk points into `samples` without copying them, so the vector must not be resized
    // after this and must live as long as the chunk.
    sound->chunk.reset(Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size())));
    if (!sound->chunk) {
        Log::Error("cannot use the sound " + what + ": " + Mix_GetError());
        return nullptr;
    }
    return sound;
}

// Clips with the same file path, or with equal samples, channel count and frequency, share one
// Sound. A key that failed is remembered, so its error is logged once and the load is not tried
// again at each Play.
SdlAudioBackend::Sound* SdlAudioBackend::SoundFor(const AudioClip& clip) {
    std::string key;
    if (!clip.filePath().empty()) {
        key = clip.filePath().string();
    } else if (!clip.data().empty()) {
        key = "#samples:" + std::to_string(Hash(clip.data().data(), clip.data().size() * sizeof(float))) + ":" +
              std::to_string(clip.channels()) + ":" + std::to_string(clip.frequency());
    } else {
        return nullptr; // a missing clip: its error was logged when it loaded
    }
    if (auto it = m_sounds.find(key); it != m_sounds.end()) return it->second.get();
    if (m_failed.count(key)) return nullptr;

    std::unique_ptr<Sound> sound;
    if (!clip.filePath().empty()) {
        Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
        if (chunk) {
            sound = std::make_unique<Sound>();
            sound->chunk.reset(chunk);
        } else {
            Log::Error("cannot play the sound \"" + clip.name() + "\" (" + key + "): " + Mix_GetError());
        }
    } else if (clip.channels() > 0 && clip.frequency() > 0) {
        sound = Convert(reinterpret_cast<const std::uint8_t*>(clip.data().data()),
                        static_cast<std::uint32_t>(clip.data().size() * sizeof(float)), AUDIO_F32SYS, clip.channels(),
                        clip.frequency(), "\"" + clip.name() + "\"");
    }
    if (!sound) {
        m_failed.insert(key);
        return nullptr;
    }
    return m_sounds.emplace(key, std::move(sound)).first->second.get();
}

// Rounds the pitch to a whole number of kPitchStep steps and keeps one resampled copy per step
// with the base sound. Falls back to the base sound when the step is unity, the limit on copies is
// reached or the conversion fails.
SdlAudioBackend::Sound* SdlAudioBackend::Pitched(Sound& base, float pitch) {
    const int step = static_cast<int>(std::lround(pitch / kPitchStep));
    const int unity = static_cast<int>(std::lround(1.0f / kPitchStep));
    if (step <= 0 || step == unity) return &base;
    if (auto it = base.pitched.find(step); it != base.pitched.end()) return it->second.get();
    if (m_pitchedCount >= kMaxPitchedSounds) return &base;
    // Read the samples as if recorded faster (or slower) and bring them back to the device's rate.
    const int sourceRate = static_cast<int>(std::lround(m_device->frequency() * step * kPitchStep));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, m_device->format(), static_cast<Uint8>(m_device->channels()), sourceRate,
                          m_device->format(), static_cast<Uint8>(m_device->channels()), m_device->frequency()) <= 0)
        return &base;
    auto sound = std::make_unique<Sound>();
    sound->samples.resize(static_cast<size_t>(base.chunk->alen) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(sound->samples.data(), base.chunk->abuf, base.chunk->alen);
    cvt.buf = sound->samples.data();
    cvt.len = static_cast<int>(base.chunk->alen);
    if (SDL_ConvertAudio(&cvt) != 0) return &base;
    sound->samples.resize(static_cast<size_t>(cvt.len_cvt));
    sound->chunk.reset(Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size())));
    if (!sound->chunk) return &base;
    ++m_pitchedCount;
    return base.pitched.emplace(step, std::move(sound)).first->second.get();
}

// A remembered channel number is not enough: the sound may have ended and another voice taken the
// channel. A paused channel still counts as playing.
bool SdlAudioBackend::OnChannel(VoiceId id, const Voice& v) const {
    return v.channel >= 0 && static_cast<size_t>(v.channel) < m_channelOwner.size() &&
           m_channelOwner[static_cast<size_t>(v.channel)] == id && Mix_Playing(v.channel);
}

void SdlAudioBackend::ApplyVolume(const Voice& v) const {
    if (v.channel >= 0) Mix_Volume(v.channel, MixVolume(v.settings.volume));
}

// Three reasons can hold a voice: its own pause, the listener's pause, or a pitch at or below
// kHoldPitch. The channel resumes only when none of them applies, so lifting one does not override
// another.
void SdlAudioBackend::ApplyHold(const Voice& v) const {
    if (v.channel < 0) return;
    if (v.paused || m_listenerPaused || v.settings.pitch <= kHoldPitch) Mix_Pause(v.channel);
    else Mix_Resume(v.channel);
}

// Stops the channel before freeing the tail chunk it may be reading. A channel that has passed to
// another voice is left alone.
void SdlAudioBackend::Halt(VoiceId id, Voice& v) {
    if (OnChannel(id, v)) {
        Mix_HaltChannel(v.channel);
        m_channelOwner[static_cast<size_t>(v.channel)] = 0;
    }
    v.channel = -1;
    v.tail.reset();
}

void SdlAudioBackend::Start(VoiceId id, Voice& v, float startTime) {
    Halt(id, v);
    if (!v.sound) return;
    // The lower bound keeps the division below finite and the pitch step at 1 or more; a voice
    // with a lower pitch can still be held by ApplyHold.
    const float pitch = std::max(v.settings.pitch, kPitchStep);
    Sound* sound = Pitched(*v.sound, pitch);
    Mix_Chunk* chunk = sound->chunk.get();
    // A looping voice starts at the beginning whatever the start time, since a tail chunk would
    // repeat only the tail.
    if (startTime > 0 && !v.settings.loop) {
        const int frameBytes = m_device->channels() * (SDL_AUDIO_BITSIZE(m_device->format()) / kBitsPerByte);
        // The pitched copy runs 1/pitch as long as the clip.
        const double frames = std::floor(static_cast<double>(startTime) / pitch * m_device->frequency());
        // Whole frames keep channels and samples aligned. Starting at 3 s with pitch 1.5 on a
        // 48000 Hz stereo 16-bit device gives 96000 frames of 4 bytes, so 384000 bytes are
        // skipped.
        const double offset = frames * frameBytes;
        if (offset >= static_cast<double>(chunk->alen)) return; // past the end: nothing left to hear
        const auto skip = static_cast<Uint32>(offset);
        // The tail is a view into the sound's own samples, owned by the voice; only the small
        // chunk header is new.
        v.tail.reset(Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip));
        if (!v.tail) return;
        chunk = v.tail.get();
    }
    // Channel -1 takes the first free one; -1 loops repeat without end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, v.settings.loop ? -1 : 0);
    if (channel < 0) {
        // Only the first skipped sound is reported, so a busy mixer does not flood the log.
        if (!m_busyReported) Log::Warning(std::string("a sound was skipped: ") + Mix_GetError());
        m_busyReported = true;
        v.tail.reset();
        return;
    }
    // The mixer may have been given more channels since the table was sized.
    if (static_cast<size_t>(channel) >= m_channelOwner.size())
        m_channelOwner.resize(static_cast<size_t>(channel) + 1, 0);
    m_channelOwner[static_cast<size_t>(channel)] = id;
    v.channel = channel;
    ApplyVolume(v);
    // Needed at the start too: a voice begun while the listener is paused, or with a holding
    // pitch, must wait on its channel.
    ApplyHold(v);
}

void SdlAudioBackend::Prune() {
    // Voices whose sound ended on its own and was never stopped (the model stops them, but a
    // stray one must not pile up).
    std::erase_if(m_voices, [&](auto& entry) { return !entry.second.paused && !OnChannel(entry.first, entry.second); });
}

// Restarting a voice halts its old sound first. Prune may then drop that entry, so the reference
// is taken only afterwards, from a fresh lookup that creates the voice if needed.
void SdlAudioBackend::Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings, float startTime) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) Halt(voice, it->second);
    Prune();
    Voice& v = m_voices[voice];
    v.sound = SoundFor(clip);
    v.settings = settings;
    v.paused = false;
    Start(voice, v, startTime);
}

void SdlAudioBackend::Stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    Halt(voice, it->second);
    m_voices.erase(it);
}

void SdlAudioBackend::Pause(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    it->second.paused = true;
    if (OnChannel(voice, it->second)) ApplyHold(it->second);
}

void SdlAudioBackend::Resume(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    it->second.paused = false;
    if (OnChannel(voice, it->second)) ApplyHold(it->second);
}

// Settings are stored even when the voice has no channel. A new pitch decides only the hold here;
// the samples already playing keep their rate until the next Start.
void SdlAudioBackend::SetSettings(VoiceId voice, const VoiceSettings& settings) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    it->second.settings = settings;
    if (!OnChannel(voice, it->second)) return;
    ApplyVolume(it->second);
    ApplyHold(it->second);
}

// Restarts the sound at the new time, possibly on another channel. Paused and held voices stay so,
// because Start applies the hold again; a voice that has ended is not revived.
void SdlAudioBackend::Seek(VoiceId voice, float time) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || !OnChannel(voice, it->second)) return;
    Start(voice, it->second, time);
}

void SdlAudioBackend::SetListenerVolume(float volume) { Mix_MasterVolume(MixVolume(volume)); }

void SdlAudioBackend::SetListenerPause(bool paused) {
    m_listenerPaused = paused;
    for (auto& [id, v] : m_voices)
        if (OnChannel(id, v)) ApplyHold(v);
}

bool SdlAudioBackend::IsVoiceOnChannel(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && OnChannel(voice, it->second);
}

bool SdlAudioBackend::IsVoiceHeld(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && OnChannel(voice, it->second) && Mix_Paused(it->second.channel);
}

} // namespace engine::sdl
