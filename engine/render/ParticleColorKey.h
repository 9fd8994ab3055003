#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"

namespace engine {

// One key of a colour gradient over a particle's life: the colour at `time` (0 = birth,
// 1 = death). Data: {"time": 0.5, "color": [1, 1, 1, 0.5]} (or "#RRGGBB").
struct ParticleColorKey {
    float time = 0.0f;
    Color color = Color::White();

    static void DescribeRecord(RecordBuilder<ParticleColorKey>& b) {
        b.Field("time", &ParticleColorKey::time);
        b.Field("color", &ParticleColorKey::color);
    }
};

} // namespace engine
