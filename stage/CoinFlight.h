#pragma once
#include "engine/math/Vector3.h"

// The throw arc shared by coins and the boss's thrown gem: from `start` along `delta` over the
// fly time, lifted towards +z (up the screen) by amplitude × sin(π t), with a shadow that moves
// the other way; on landing the next, smaller hop (fall distance and amplitude damped) follows
// while the fall distance is at least the minimum.
class CoinFlight {
public:
    // The flight's fields, as the coin and gem records hold them.
    struct State {
        float& flyTimer; // seconds left; the flight is over at 0
        float& fallDist;
        float& amplitude;
        engine::Vector3& start;
        engine::Vector3& delta;
        engine::Vector3& position;
    };
    struct Tuning {
        float flyTime;
        float dampingFallDist;
        float minFallDist;
    };
    enum class EStep {
        NONE,    // not flying
        FLYING,  // on the arc
        BOTTOM,  // reached the bottom bound (bottomZ) before landing; the flight is over
        LANDED,  // landed; no hop follows
        HOPPING, // landed and the next hop is set up
    };

    // Fraction of the flight done: 1 - timer / fly time (1 for a fly time not above 0).
    static float Progress(float fFlyTimer, float fFlyTime);
    // The arc's lift at fraction t of the flight.
    static float Lift(float fAmplitude, float t);
    // Advances the flight by dt.
    static EStep Step(const State& s, const Tuning& tuning, float dt, float fBottomZ);
    // Sets up the next hop from where the flight stands, in a random sideways direction.
    static void StartHop(const State& s, const Tuning& tuning);
    // The direction of a hop: down the screen, to the left or the right at random.
    static engine::Vector3 HopDirection();
};
