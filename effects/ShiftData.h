#pragma once
#include <memory>
#include <string>

#include "effects/OXT_Enums.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Vector2.h"

namespace engine {
class Material;
}

// One scroll of an OXT_UniversalShifter: a texture offset of a material (TEXTURE) or a UV set of
// the object's mesh (UV), moved by `_ShiftSpeed` units a second.
struct ShiftData {
    OXT_Enums::EShiftChannels _Shift = OXT_Enums::EShiftChannels::TEXTURE;
    std::string _TextureChannel = "_MainTex";
    engine::Vector2 _ShiftSpeed;
    int _MaterialIndex = 0;
    OXT_Enums::EMaterialInstance _MaterialType = OXT_Enums::EMaterialInstance::INSTANCE;
    OXT_Enums::EUVChannel _UVChannel = OXT_Enums::EUVChannel::UV;

    // The material a TEXTURE record scrolls, found at start.
    std::shared_ptr<engine::Material> m_Material;

    static void DescribeRecord(engine::RecordBuilder<ShiftData>& b);
};
