/*
 * Lists the designer-set members of a scroll record under their data keys; `m_Material` is left
 * out because it is looked up at start.
 */
#include "effects/ShiftData.h"

#include "engine/render/Material.h"

void ShiftData::DescribeRecord(engine::RecordBuilder<ShiftData>& b) {
    b.Field("_Shift", &ShiftData::_Shift);
    b.Field("_TextureChannel", &ShiftData::_TextureChannel);
    b.Field("_ShiftSpeed", &ShiftData::_ShiftSpeed);
    b.Field("_MaterialIndex", &ShiftData::_MaterialIndex);
    b.Field("_MaterialType", &ShiftData::_MaterialType);
    b.Field("_UVChannel", &ShiftData::_UVChannel);
}
