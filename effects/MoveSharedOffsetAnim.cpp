/*
 * Adds the shared material to the fields the base class describes.
 */
#include "effects/MoveSharedOffsetAnim.h"

#include "engine/render/Material.h"

void MoveSharedOffsetAnim::Describe(engine::TypeBuilder& b) {
    CellOffsetAnim::Describe(b);
    b.Field("_SharedMaterial", &MoveSharedOffsetAnim::_SharedMaterial);
}
