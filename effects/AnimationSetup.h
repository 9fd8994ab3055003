#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Keyframe.h"

// Sets up the clips of its object's Animation when it wakes: every clip holds its last frame
// (ClampForever) and its name is listed in the component's order (`m_strAnimName`); then each
// record of `_AnimationSetup` whose `_AnimationIndex` names a clip (0 .. clip count − 1) gives
// that clip its `_WrapMode`. A record naming no clip is skipped.
class AnimationSetup : public engine::Component {
public:
    struct SetupData {
        int _AnimationIndex = 0;
        engine::WrapMode _WrapMode = engine::WrapMode::Once;
        static void DescribeRecord(engine::RecordBuilder<SetupData>& b);
    };

    // ---- designer-set ----
    std::vector<SetupData> _AnimationSetup;

    // ---- run time ----
    std::vector<std::string> m_strAnimName;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
};
