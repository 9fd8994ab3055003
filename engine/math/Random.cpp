#include "engine/math/Random.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {
// The top 24 bits of a draw give a float in [0, 1] with every step exactly representable.
constexpr unsigned kFloatBits = 24u;
constexpr float kFloatSteps = static_cast<float>((1u << kFloatBits) - 1u);
constexpr float kTwoPi = 2.0f * Mathf::PI;

constinit Random g_global{Random::kDefaultSeed};

constexpr std::uint32_t RotateLeft(std::uint32_t v, unsigned k) { return (v << k) | (v >> (32u - k)); }
} // namespace

Random& Random::Global() { return g_global; }

void Random::RestoreState(const State& st) {
    if (st == State{}) {
        Seed(kDefaultSeed);
        return;
    }
    m_state = st;
}

std::uint32_t Random::NextUInt() {
    auto& s = m_state.s;
    const std::uint32_t result = RotateLeft(s[1] * 5u, 7u) * 9u;
    const std::uint32_t t = s[1] << 9u;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11u);
    return result;
}

float Random::NextValue() { return static_cast<float>(NextUInt() >> (32u - kFloatBits)) / kFloatSteps; }

float Random::NextRange(float a, float b) {
    const float u = NextValue();
    const float r = a + (b - a) * u;
    // Rounding may step just past an end; keep the result inside.
    return Mathf::Clamp(r, Mathf::Min(a, b), Mathf::Max(a, b));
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
