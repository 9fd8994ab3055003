#pragma once
#include "engine/core/FieldCodec.h"

namespace engine {

// A burst of a ParticleSystem: `count` particles at `time` seconds into each cycle of its
// duration. Data: {"time": 0, "count": 30}.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;

    static void DescribeRecord(RecordBuilder<ParticleBurst>& b) {
        b.Field("time", &ParticleBurst::time);
        b.Field("count", &ParticleBurst::count);
    }
};

} // namespace engine
