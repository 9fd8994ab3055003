#pragma once
#include <limits>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Mesh;
}

// A bar that shows its value through the second UV channel only: the unit quad and its first UVs
// stay full, the second channel's u runs to Value at the right edge, for a shader that cuts the
// picture there. Each frame Value is clamped to 0..1 and the mesh rebuilt only when it changed.
class ProgressBarScript : public engine::Component {
public:
    // ---- designer-set ----
    float Value = 0.5f;
    // Kept for the data; this bar does not read it.
    bool ScaleUV = false;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    void CreateMesh();
    const std::shared_ptr<engine::Mesh>& mesh() const { return m_Mesh; }

private:
    float m_fLastValue = std::numeric_limits<float>::lowest();
    std::shared_ptr<engine::Mesh> m_Mesh;
};
