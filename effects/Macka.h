#pragma once
#include "effects/MackaBranch.h"
#include "engine/math/AnimationCurve.h"

// A free-standing tentacle: a strip that grows up its object's local y axis, `_KonarWysokosc`
// long, narrowed towards the tip by `_AnimationCurve` (read at 1 near the base, 0 at the tip) and
// swaying from side to side by 45 × sin(engine time) degrees per segment, the bend growing
// towards the tip. The strip is built in the object's local coordinates, so it follows the
// object's transform. Rebuilt every frame from wake on, on the engine's time since start.
class Macka : public MackaBranch {
public:
    static constexpr float kDefaultLength = 4.0f;
    static constexpr float kSwayDegrees = 45.0f;

    // ---- designer-set ----
    float _KonarWysokosc = kDefaultLength;
    engine::AnimationCurve _AnimationCurve;

    float m_fQuadHeight = 0.0f; // _KonarWysokosc / N

    static void Describe(engine::TypeBuilder& b);
    // Makes the strip and builds it once.
    void Awake() override;
    void Update() override;
    // Builds the strip with the given sway angle of the first bend (degrees).
    void Build(float fAngle);
};
