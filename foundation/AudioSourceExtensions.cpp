/*
 * Starts a clip on a source, and fades a source out as a routine that takes one step per frame.
 */
#include "foundation/AudioSourceExtensions.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"

namespace {

// The routine holds a handle and its own copies because it outlives the call that made it; the
// source is looked up again after each wait, as it may be gone by then.
engine::Routine FadeOut(engine::Handle<engine::AudioSource> source, float fDuration,
                        std::shared_ptr<engine::AudioClip> clip, std::function<void()> onComplete) {
    engine::AudioSource* start = source.Get();
    if (!start) co_return;
    AudioSourceExtensions::playClip(*start, std::move(clip));
    // Read once so that the fall is even: from 0.8 over 2 s, a 0.1 s frame takes off 0.04.
    const float startVolume = start->volume();
    for (;;) {
        engine::AudioSource* s = source.Get();
        if (!s) co_return;
        if (s->volume() <= 0.0f) {
            if (onComplete) onComplete();
            co_return;
        }
        const float step = fDuration > 0.0f ? engine::Time::deltaTime() * startVolume / fDuration : startVolume;
        s->SetVolume(s->volume() - step);
        co_await engine::NextFrame();
    }
}

} // namespace

void AudioSourceExtensions::playClip(engine::AudioSource& audioSource, std::shared_ptr<engine::AudioClip> clip) {
    audioSource.SetClip(std::move(clip));
    audioSource.Play();
}

engine::Routine AudioSourceExtensions::fadeOutClip(engine::AudioSource& audioSource, float fDuration,
                                                   std::shared_ptr<engine::AudioClip> clip,
                                                   std::function<void()> onComplete) {
    return FadeOut(engine::Handle<engine::AudioSource>(&audioSource), fDuration, std::move(clip),
                   std::move(onComplete));
}
