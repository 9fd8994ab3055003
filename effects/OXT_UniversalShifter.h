#pragma once
#include <memory>
#include <vector>

#include "effects/ShiftData.h"
#include "engine/core/Component.h"

namespace engine {
class Mesh;
}

// Scrolls texture offsets and mesh UVs by its list of shifts, every frame by the frame time, in
// list order. A texture offset whose component passes 1 or -1 is wrapped: both components become
// their remainder after division by 1 (sign kept). Without a renderer nothing is set up; a shift
// naming a material the renderer lacks, or a UV shift without a mesh, is reported and skipped.
class OXT_UniversalShifter : public engine::Component {
public:
    std::vector<ShiftData> _Shifts;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Mesh> m_mesh;
    std::vector<bool> m_vActive; // per shift: set up at start
};
