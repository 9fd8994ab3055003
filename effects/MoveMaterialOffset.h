#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Material;
}

// Every `_ShiftTime` seconds of frame time, steps its renderer's own material's "_MainTex" offset
// by `_Offset` times the engine's time scale, each component wrapped into 0..1. Disabling stops
// the stepping; enabling resumes it.
class MoveMaterialOffset : public engine::Component {
public:
    float _WaitTimeBeforeStart = 1.0f; // kept for scenes; not used
    float _ShiftTime = 1.0f;
    engine::Vector2 _Offset;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void Update() override;
    // One step.
    void UpdateOffset();
    engine::Vector2 offset() const { return m_vOffset; }

private:
    std::shared_ptr<engine::Material> m_material;
    engine::Vector2 m_vOffset;
    float m_fTimer = 0.0f;
};
