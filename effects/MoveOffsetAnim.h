#pragma once
#include "effects/CellOffsetAnim.h"

// Flipbook animation of its renderer's own material by texture offset over a grid of cells,
// running while the component is enabled (see CellOffsetAnim).
class MoveOffsetAnim : public CellOffsetAnim {
public:
    static void Describe(engine::TypeBuilder& b) { CellOffsetAnim::Describe(b); }

protected:
    const char* animatorName() const override { return "MoveOffsetAnim"; }
    std::shared_ptr<engine::Material> TargetMaterial() override;
};
