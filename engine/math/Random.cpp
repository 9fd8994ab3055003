#include "engine/math/Random.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 2.0f * Mathf::PI;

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
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Reject the short top slice so every value is equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r = NextUInt();
    while (r < threshold) r = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(a) + (r % span));
}

Vector3 Random::NextInsideUnitSphere() {
    for (;;) {
        const Vector3 p(NextRange(-1.0f, 1.0f), NextRange(-1.0f, 1.0f), NextRange(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::NextOnUnitSphere() {
    const float z = NextRange(-1.0f, 1.0f);
    const float phi = NextRange(0.0f, kTwoPi);
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(phi), r * std::sin(phi), z).normalized();
}

Vector2 Random::NextInsideUnitCircle() {
    for (;;) {
        const Vector2 p(NextRange(-1.0f, 1.0f), NextRange(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion Random::NextRotation() {
    const float u1 = NextValue();
    const float u2 = NextValue() * kTwoPi;
    const float u3 = NextValue() * kTwoPi;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

} // namespace engine
