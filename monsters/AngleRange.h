#pragma once
#include "engine/core/FieldCodec.h"

// One range of jump settings for monsters leaving a wave's carrier: an angle range in degrees and
// a force range.
struct AngleRange {
    static constexpr float kDefaultStartForce = 0.04f;
    static constexpr float kDefaultEndForce = 0.08f;

    float StartAngle = 0.0f;
    float EndAngle = 0.0f;
    float StartForce = kDefaultStartForce;
    float EndForce = kDefaultEndForce;

    static void DescribeRecord(engine::RecordBuilder<AngleRange>& b) {
        b.Field("StartAngle", &AngleRange::StartAngle);
        b.Field("EndAngle", &AngleRange::EndAngle);
        b.Field("StartForce", &AngleRange::StartForce);
        b.Field("EndForce", &AngleRange::EndForce);
    }
};
