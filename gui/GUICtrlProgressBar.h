#pragma once
#include <array>
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

// A general bar on the unit square: corners (0, 0), (0, 1), (1, 1), (1, 0); the quad's right edge
// sits at x = Value. With `ScaleUV` the picture is cropped to its left Value part, otherwise the
// whole picture is squeezed into the shortened quad. Each frame Value is clamped to 0..1 and the
// mesh rebuilt only when it changed.
class GUICtrlProgressBar : public engine::Component {
public:
    // ---- designer-set ----
    float Value = 0.5f;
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
