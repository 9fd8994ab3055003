#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Quaternion.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

// A seedable pseudo-random generator (xoshiro128**) with its own distributions, so a seed
// replays the same sequence on every platform and standard library. Use an instance, or the
// static functions which use Global().
class Random {
public:
    // The full generator state; saving and restoring it replays the sequence from that point.
    struct State {
        std::array<std::uint32_t, 4> s{};
        friend bool operator==(const State&, const State&) = default;
    };

    static constexpr std::uint32_t kDefaultSeed = 0x9E3779B9u;

    constexpr explicit Random(std::uint32_t seed = kDefaultSeed) { Seed(seed); }

    // The generator behind the static functions (one per program; InitState reseeds it).
    static Random& Global();

    // Instance interface.
    // Restarts the sequence from seed (any value, 0 included).
    constexpr void Seed(std::uint32_t seed) {
        std::uint32_t x = seed;
        for (std::uint32_t& word : m_state.s) word = SplitMix(x);
    }
    State CurrentState() const { return m_state; }
    // Restores a saved state; an all-zero state (which would stick at zero) reseeds with the default.
    void RestoreState(const State& st);
    // Next raw 32 bits.
    std::uint32_t NextUInt() {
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
    // Uniform in [0, 1], both ends possible.
    float NextValue() { return static_cast<float>(NextUInt() >> (32u - kFloatBits)) / kFloatSteps; }
    // Uniform in [a, b], both ends possible (order of a and b does not matter).
    float NextRange(float a, float b) {
        const float u = NextValue();
        const float r = a + (b - a) * u;
        // Rounding may step just past an end; keep the result inside.
        return Mathf::Clamp(r, Mathf::Min(a, b), Mathf::Max(a, b));
    }
    // Uniform in [a, b): at most b - 1; returns a when b <= a.
    int NextRange(int a, int b);
    // Uniform inside the unit sphere / circle: three (two) draws a try, tried again outside it.
    // Inline, so that a generator copied into a loop stays in registers.
    Vector3 NextInsideUnitSphere() {
        for (;;) {
            // One draw a statement: the order of a call's arguments is the compiler's choice, and a
            // seed must replay the same everywhere. The axes are drawn z, y, x, as they always were.
            const float z = NextSigned();
            const float y = NextSigned();
            const Vector3 p(NextSigned(), y, z);
            if (p.sqrMagnitude() <= 1.0f) return p;
        }
    }
    // Uniform on the unit sphere (two draws).
    Vector3 NextOnUnitSphere() {
        const float z = NextSigned();
        const float phi = NextRange(0.0f, kTwoPi);
        const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
        return Vector3(r * std::cos(phi), r * std::sin(phi), z).normalized();
    }
    Vector2 NextInsideUnitCircle() {
        for (;;) {
            const float y = NextSigned();
            const Vector2 p(NextSigned(), y);
            if (p.sqrMagnitude() <= 1.0f) return p;
        }
    }
    Quaternion NextRotation();

    // Static interface on Global().
    static void InitState(std::uint32_t seed) { Global().Seed(seed); }
    static State GetState() { return Global().m_state; }
    static void SetState(const State& st) { Global().RestoreState(st); }
    static float value() { return Global().NextValue(); }
    static float Range(float a, float b) { return Global().NextRange(a, b); }
    static int Range(int a, int b) { return Global().NextRange(a, b); }
    static Vector3 insideUnitSphere() { return Global().NextInsideUnitSphere(); }
    static Vector3 onUnitSphere() { return Global().NextOnUnitSphere(); }
    static Vector2 insideUnitCircle() { return Global().NextInsideUnitCircle(); }
    static Quaternion rotation() { return Global().NextRotation(); }

private:
    static constexpr float kTwoPi = 2.0f * Mathf::PI;
    // NextRange(-1, 1) without its clamp, which cannot act there: -1 + 2u is exact in the doubling
    // and rounds to within [-1, 1], both ends being floats.
    float NextSigned() { return -1.0f + 2.0f * NextValue(); }

    // The top 24 bits of a draw give a float in [0, 1] with every step exactly representable.
    static constexpr unsigned kFloatBits = 24u;
    static constexpr float kFloatSteps = static_cast<float>((1u << kFloatBits) - 1u);

    static constexpr std::uint32_t RotateLeft(std::uint32_t v, unsigned k) { return (v << k) | (v >> (32u - k)); }
    // Seeding mixer: advances x and returns a well-scrambled word.
    static constexpr std::uint32_t SplitMix(std::uint32_t& x) {
        x += 0x9E3779B9u;
        std::uint32_t z = x;
        z = (z ^ (z >> 16u)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13u)) * 0xC2B2AE35u;
        return z ^ (z >> 16u);
    }

    State m_state;
};

} // namespace engine
