#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Material;
}

// Steps its renderer's own material's "_MainTex" offset by `_Offset` (no wrap) first after
// `_WaitTimeBeforeStart` seconds and then every `_ShiftTime` seconds, through the engine's repeating
// call "UpdateOffset". A shift time not above 0 is reported and it steps only once.
class MoveOffset : public engine::Component {
public:
    float _WaitTimeBeforeStart = 1.0f;
    float _ShiftTime = 1.0f;
    engine::Vector2 _Offset;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void UpdateOffset();
    engine::Vector2 offset() const { return m_vOffset; }

private:
    std::shared_ptr<engine::Material> m_material;
    engine::Vector2 m_vOffset;
};
