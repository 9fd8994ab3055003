/*
 * Keeps one volume and one pause flag for the whole program and forwards each change to the
 * current AudioSystem's backend. With no current system the value is just stored.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
};

ListenerState& L() {
    static ListenerState s;
    return s;
}

} // namespace

float AudioListener::volume() { return L().volume; }

void AudioListener::SetVolume(float volume) {
    L().volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* a = AudioSystem::Current()) a->backend().SetListenerVolume(L().volume);
}

bool AudioListener::pause() { return L().paused; }

void AudioListener::SetPause(bool paused) {
    L().paused = paused;
    if (AudioSystem* a = AudioSystem::Current()) a->backend().SetListenerPause(paused);
}

// Goes through the setters so that the backend is told too.
void AudioListener::Reset() {
    SetVolume(1.0f);
    SetPause(false);
}

} // namespace engine
