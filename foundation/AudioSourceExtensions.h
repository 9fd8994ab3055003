#pragma once
#include <functional>
#include <memory>

#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

// Two operations on an audio source.
class AudioSourceExtensions {
public:
    AudioSourceExtensions() = delete;

    // Gives the source the clip and plays it.
    static void playClip(engine::AudioSource& audioSource, std::shared_ptr<engine::AudioClip> clip);

    // A routine (start it on a component) that, once started, gives the source the clip, plays it and fades it
    // out: each frame the volume drops by frame time x starting volume / fDuration (at once for a
    // duration of 0 or less); once the volume is 0 it runs onComplete (when given) and ends. It ends
    // quietly when the source is destroyed.
    static engine::Routine fadeOutClip(engine::AudioSource& audioSource, float fDuration,
                                       std::shared_ptr<engine::AudioClip> clip, std::function<void()> onComplete);
};
