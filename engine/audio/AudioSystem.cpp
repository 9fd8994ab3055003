/*
 * Keeps a pointer to the most recently made AudioSystem, replays listener and source state into a
 * newly installed backend, and moves sounding sources on at the end of each unpaused frame.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem() { g_current = this; }

AudioSystem::~AudioSystem() {
    // A system made later may have taken over as current, so destroying an older one must leave
    // that pointer alone.
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = std::move(backend);
    AudioBackend& b = this->backend();
    b.SetListenerVolume(AudioListener::volume());
    b.SetListenerPause(AudioListener::pause());
    for (AudioSource* s : AudioSource::All()) s->Resync(b);
}

void AudioSystem::EndFrame() {
    if (AudioListener::pause()) return;
    const double dt = Time::unscaledDeltaTime();
    const int64_t frame = Time::frameCount();
    AudioSource::AdvanceSounding(dt, frame);
}

} // namespace engine
