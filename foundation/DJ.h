#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class TypeBuilder;
} // namespace engine

// Plays one track chosen at random (each equally likely) on its object's audio source when it
// starts. With no tracks, or no audio source (an error), it does nothing.
class DJ : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> tracks;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
};
