#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/WorldSystem.h"

namespace engine {

// The audio clock. At the end of every frame (EndFrame) each playing source advances by the frame's
// unscaled time times its pitch, like real sound: the time scale does not touch it, only the
// listener's pause stops it. A non-looping source stops at its clip's end, a looping one wraps, a
// delayed one starts when its delay (real seconds) has run out. A source started during a frame
// first advances at the end of the next frame.
//
// Sound is made by the installed backend (the null backend by default). Making an AudioSystem makes
// it the current one, which sources and the listener report to; destroying it clears that.
class AudioSystem : public WorldSystem {
public:
    static constexpr int kOrder = 1000; // after drawing: the frame's sound changes are known

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    // Installs the backend (null: the null backend) and brings it up to date: listener volume and
    // pause, and every source that is playing now.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return m_backend ? *m_backend : m_null; }

    void EndFrame() override;
    int order() const override { return kOrder; }

private:
    NullAudioBackend m_null;
    std::unique_ptr<AudioBackend> m_backend;
};

} // namespace engine
