#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// The path a walker follows: a curve through the world positions of the object's children, in
// child order, addressed by `time`, the fraction 0..1 of its chord length. Positions at or below 0
// and at or above 1 are the first and the last control point exactly.
//
// This first form joins the control points with straight lines; the path-spline work replaces it
// with the smooth curve through the same points, keeping this interface.
class RNS : public engine::Component {
public:
    void Awake() override;

    // Rebuilds the path from the children's current positions.
    void Init();
    // The point at normalised chord position `time`; the object's own position when it has no
    // control points.
    engine::Vector3 GetPosition(float time) const;
    // The summed straight distances between consecutive control points.
    float MaxDistance() const { return m_fMaxDistance; }

private:
    std::vector<engine::Vector3> m_vPoints;
    std::vector<float> m_vLengths;   // length of the segment starting at each point
    float m_fMaxDistance = 0.0f;
};
