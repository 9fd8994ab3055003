#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Mesh;
}

// Moves every UV of its object's own mesh instance by `_SpeedUV` a second of frame time (no wrap).
class UVMoverC : public engine::Component {
public:
    engine::Vector2 _SpeedUV;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Mesh> m_mesh;
};
