#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene. The component marks where the listener is (usually on the main camera);
// the volume and pause are one global setting of the engine.
class AudioListener : public Component {
public:
    // Volume of everything heard, 0..1 (values outside are clamped). Starts at 1.
    static float volume();
    static void SetVolume(float volume);
    // While paused, no source advances and the backend is silent. Starts unpaused.
    static bool pause();
    static void SetPause(bool paused);
    // Back to full volume, unpaused (tests, a new run).
    static void Reset();
};

} // namespace engine
