#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class MeshRenderer;
class Texture;
} // namespace engine

// A hut inhabitant with a random look: at start, when a random value in 0..1 is at most
// `_Probability`, one of `_Textures` (each equally likely) becomes the main texture of the
// object's renderer's own material; with no textures nothing changes.
class HutInhabitantRandomizer : public engine::Component {
public:
    // ---- designer-set ----
    std::vector<std::shared_ptr<engine::Texture>> _Textures;
    float _Probability = 0.0f;
    engine::Handle<engine::MeshRenderer> _MeshRenderer;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
};
