#include "effects/ShiftData.h"

#include "engine/render/Material.h"

void ShiftData::DescribeRecord(engine::RecordBuilder<ShiftData>& b) {
    b.Field("_Shift", &ShiftData::_Shift, OXT_Enums::EShiftChannels::TEXTURE);
    b.Field("_TextureChannel", &ShiftData::_TextureChannel, std::string("_MainTex"));
    b.Field("_ShiftSpeed", &ShiftData::_ShiftSpeed);
    b.Field("_MaterialIndex", &ShiftData::_MaterialIndex, 0);
    b.Field("_MaterialType", &ShiftData::_MaterialType, OXT_Enums::EMaterialInstance::INSTANCE);
    b.Field("_UVChannel", &ShiftData::_UVChannel, OXT_Enums::EUVChannel::UV);
}
