/*
 * Moves a thrown object through a chain of damped hops: Step writes straight into the caller's
 * fields through the references in State, and on landing calls StartHop to aim the next hop.
 */
#include "stage/CoinFlight.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace {
// A hop goes right when a random draw is above this.
constexpr float kHopSideThreshold = 0.5f;
} // namespace

float CoinFlight::Progress(float fFlyTimer, float fFlyTime) {
    return fFlyTime > 0.0f ? 1.0f - fFlyTimer / fFlyTime : 1.0f;
}

float CoinFlight::Lift(float fAmplitude, float t) { return fAmplitude * std::sin(engine::Mathf::PI * t); }

CoinFlight::EStep CoinFlight::Step(const State& s, const Tuning& tuning, float dt, float fBottomZ) {
    if (s.flyTimer <= 0.0f) return EStep::NONE;
    s.flyTimer -= dt;
    if (s.flyTimer > 0.0f) {
        const float t = Progress(s.flyTimer, tuning.flyTime);
        s.position = s.start + s.delta * t + engine::Vector3(0.0f, 0.0f, 1.0f) * Lift(s.amplitude, t);
        if (s.position.z >= fBottomZ) return EStep::FLYING;
        s.flyTimer = 0.0f;
        return EStep::BOTTOM;
    }
    // Time left over from dt after the landing is dropped, not carried into the next hop.
    s.flyTimer = 0.0f;
    s.position = s.start + s.delta;
    // Damping comes before the test: with damping 0.5 and a minimum of 0.6, a distance of 2 hops
    // on at 1, then stops at 0.5.
    s.fallDist *= tuning.dampingFallDist;
    if (tuning.minFallDist > s.fallDist) return EStep::LANDED;
    s.amplitude *= tuning.dampingFallDist;
    StartHop(s, tuning);
    return EStep::HOPPING;
}

void CoinFlight::StartHop(const State& s, const Tuning& tuning) {
    s.start = s.position;
    s.delta = HopDirection() * s.fallDist;
    s.flyTimer = tuning.flyTime;
}

engine::Vector3 CoinFlight::HopDirection() {
    const float x = engine::Random::Range(0.0f, 1.0f) > kHopSideThreshold ? 1.0f : -1.0f;
    return engine::Vector3(x, 0.0f, -1.0f).normalized();
}
