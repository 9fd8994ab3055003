#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

// Runs the rows of its renderer's own material's sheet once downwards over `_AnimTotalTime`
// seconds of frame time (offset (0, -row height x row)) and keeps the last row. A zero total time
// or row count is reported at wake and leaves it idle.
class TowerRBTrail : public engine::Component {
public:
    float _AnimTotalTime = 4.0f;
    int _NumRows = 1;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;
    int row() const { return m_nRow; }

private:
    std::shared_ptr<engine::Material> m_material;
    float m_fRowH = 1.0f;
    float m_fRate = 0.0f;
    float m_fTimer = 0.0f;
    int m_nRow = 0;
    bool m_bReady = false;
};
