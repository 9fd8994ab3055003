#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace engine {
class Mesh;
class MeshFilter;
} // namespace engine

// Fills a ring mesh segment by segment. The mesh (scene data) lists its vertices as two rows of
// equal length, N = vertex count / 2 each (for example the inner and the outer edge), in order
// along the ring, pair i being vertices i and i + N. Writing Percent = p gives pair i the alpha
// N * p - i (not clamped here; the mesh stores it clamped): transparent up to p = i / N, opaque
// from (i + 1) / N. The ring starts invisible.
class ProgressRing : public engine::Component {
public:
    // ---- designer-set ----
    engine::Handle<engine::MeshFilter> _Mesh;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    float Percent() const { return m_fPercent; }
    void Percent(float p);
    // The alpha of pair i for the last Percent, before clamping.
    float PairAlpha(int i) const;
    int HalfLenColors() const { return m_nHalfLenColors; }

private:
    std::shared_ptr<engine::Mesh> m_COMesh;
    std::vector<engine::Color> m_tColors;
    float m_fPercent = 0.0f;
    int m_nHalfLenColors = 0;
};
