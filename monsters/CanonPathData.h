#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

// One launch of a monster launcher: the path it throws onto, the landing position on it (with a
// random spread either way), the arc height and the flight time.
struct CanonPathData {
    engine::Handle<engine::GameObject> ShootPath;
    float SplinePosition = 0.0f;
    float Spread = 0.0f;
    float MaxZ = 1.0f;
    float FlyTime = 1.0f;

    static void DescribeRecord(engine::RecordBuilder<CanonPathData>& b) {
        b.Field("ShootPath", &CanonPathData::ShootPath);
        b.Field("SplinePosition", &CanonPathData::SplinePosition);
        b.Field("Spread", &CanonPathData::Spread);
        b.Field("MaxZ", &CanonPathData::MaxZ);
        b.Field("FlyTime", &CanonPathData::FlyTime);
    }
};
