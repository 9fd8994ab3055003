/*
 * Holds the shared generator and the draws that are not inline in the class.
 */
#include "engine/math/Random.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {
// Initialised at compile time, so static constructors elsewhere can already draw from it.
constinit Random g_global{Random::kDefaultSeed};
} // namespace

Random& Random::Global() { return g_global; }

void Random::RestoreState(const State& st) {
    if (st == State{}) {
        Seed(kDefaultSeed);
        return;
    }
    m_state = st;
}

int Random::NextRange(int a, int b) {
    if (b <= a) return a;
    // Subtract in 64 bits, since b - a can overflow int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Reject the short top slice so every value is equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    // With a span of 10 the threshold is 6: draws 0 to 5 are rejected.
    std::uint32_t r = NextUInt();
    while (r < threshold) r = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(a) + (r % span));
}

Quaternion Random::NextRotation() {
    const float u1 = NextValue();
    const float u2 = NextValue() * kTwoPi;
    const float u3 = NextValue() * kTwoPi;
    // The squares of a and b sum to 1, giving a unit quaternion.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

} // namespace engine
