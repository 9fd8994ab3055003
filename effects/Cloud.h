#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// A cloud that circles: every frame its position turns about the world origin by
// `m_fRotSpeed` × frame time degrees about the axis `m_vRotVector`.
class Cloud : public engine::Component {
public:
    // ---- designer-set ----
    engine::Vector3 m_vRotVector = engine::Vector3(1.0f, 1.0f, 0.0f);
    float m_fRotSpeed = 0.5f;

    static void Describe(engine::TypeBuilder& b);
    void Update() override;
};
