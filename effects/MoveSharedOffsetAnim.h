#pragma once
#include "effects/CellOffsetAnim.h"

// The flipbook of MoveOffsetAnim on a designer-given shared material, so every object using it
// animates together. The material is left as it is when the component goes.
class MoveSharedOffsetAnim : public CellOffsetAnim {
public:
    std::shared_ptr<engine::Material> _SharedMaterial;

    static void Describe(engine::TypeBuilder& b);

protected:
    const char* animatorName() const override { return "MoveSharedOffsetAnim"; }
    std::shared_ptr<engine::Material> TargetMaterial() override { return _SharedMaterial; }
};
