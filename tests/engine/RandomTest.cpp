/*
 * Pins down the random generator's behaviour: what a seed or a saved state replays, how the range
 * calls treat their ends, and where the point samples fall. The static calls share one global
 * generator, so each test runs in a fixture that saves that state first and puts it back
 * afterwards. Tests that need a stream of their own use a local instance, which advances
 * separately from the global one.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using engine::Random;

namespace {
constexpr int kDraws = 20000;

// Leaves the global generator as it found it.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = Random::GetState(); }
    void TearDown() override { Random::SetState(m_saved); }
    Random::State m_saved;
};

// Reseeds the global generator, then interleaves four kinds of draw, so a change in how much state
// one of them consumes shifts what comes after it. The integers stay below 1000 and convert to
// float exactly.
std::vector<float> Sequence(std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(Random::value());
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::insideUnitSphere().x);
    }
    return out;
}

TEST_F(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(Sequence(42), Sequence(42));
    EXPECT_NE(Sequence(42), Sequence(43));
    // An instance with the same seed follows the global one exactly.
    Random local(7);
    Random::InitState(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(local.NextUInt(), Random::Global().NextUInt());
}

TEST_F(RandomTest, KnownSequences) {
    // The generator's published reference output from state {1, 2, 3, 4}.
    Random r;
    Random::State st;
    st.s = {1, 2, 3, 4};
    r.RestoreState(st);
    const std::uint32_t reference[] = {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u};
    for (std::uint32_t e : reference) EXPECT_EQ(r.NextUInt(), e);
    // Seeding is pinned too, so a recorded seed replays identically everywhere.
    r.Seed(1);
    const std::uint32_t seeded[] = {0x9190299Eu, 0xC1017B27u, 0xE3AF522Fu, 0x7D71FB05u};
    for (std::uint32_t e : seeded) EXPECT_EQ(r.NextUInt(), e);
}

TEST_F(RandomTest, SavedStateReplays) {
    Random::InitState(99);
    // Moves off the freshly seeded state, so the replay starts mid-stream.
    Random::value();
    const Random::State st = Random::GetState();
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 1 << 20));
    Random::SetState(st);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Random::Range(0, 1 << 20), first[static_cast<size_t>(i)]);
    // An all-zero state would return zeros forever; it reseeds instead.
    Random r;
    r.RestoreState(Random::State{});
    // A single zero is a legal output, as the second reference value above shows, so two draws are
    // combined and either may be the nonzero one.
    EXPECT_NE(r.NextUInt() | r.NextUInt(), 0u);
}

TEST_F(RandomTest, FloatRangeStaysInsideBothEnds) {
    Random r(123);
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.NextValue();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float f = r.NextRange(-2.5f, 7.25f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 7.25f);
        const float reversed = r.NextRange(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // About 200 of the 20000 draws should land in each outer hundredth, and the fixed seed gives
    // the same outcome on every run.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.NextRange(4.0f, 4.0f), 4.0f);
}

TEST_F(RandomTest, IntRangeExcludesUpperEnd) {
    Random r(5);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const int v = r.NextRange(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u); // every value in [-2, 3) appears
    for (int i = 0; i < 100; ++i) ASSERT_EQ(r.NextRange(0, 1), 0);
    // An empty or reversed integer range gives back its first argument, unlike a reversed float
    // range, which still yields a value between its ends.
    EXPECT_EQ(r.NextRange(7, 7), 7);
    EXPECT_EQ(r.NextRange(7, 3), 7);
    for (int i = 0; i < 100; ++i) {
        // The span here is 4294967295, more than a signed int can hold, so subtracting the ends as
        // ints would overflow.
        const int v = r.NextRange(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST_F(RandomTest, SphereAndCircleSamples) {
    Random r(77);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_NEAR(r.NextOnUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(r.NextInsideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(r.NextInsideUnitCircle().sqrMagnitude(), 1.0f);
        const engine::Quaternion q = r.NextRotation();
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
}

// A seed replays the same points whatever order a compiler evaluates arguments in: the axes are
// drawn last first.
TEST_F(RandomTest, PointSamplesDrawTheirAxesInAFixedOrder) {
    Random r(5);
    Random replay(5);
    const auto draw = [&replay] { return -1.0f + 2.0f * replay.NextValue(); };
    for (int i = 0; i < 200; ++i) {
        engine::Vector3 want;
        // A miss redraws the whole point: (0.9, 0.9, 0.9) has squared length 2.43 and costs three
        // more draws. Both generators run on through all rounds, so one extra draw on either side
        // would upset the comparisons that follow.
        do {
            want.z = draw();
            want.y = draw();
            want.x = draw();
        } while (want.sqrMagnitude() > 1.0f);
        const engine::Vector3 got = r.NextInsideUnitSphere();
        ASSERT_EQ(got.x, want.x);
        ASSERT_EQ(got.y, want.y);
        ASSERT_EQ(got.z, want.z);
        engine::Vector2 flat;
        do {
            flat.y = draw();
            flat.x = draw();
        } while (flat.sqrMagnitude() > 1.0f);
        const engine::Vector2 disc = r.NextInsideUnitCircle();
        ASSERT_EQ(disc.x, flat.x);
        ASSERT_EQ(disc.y, flat.y);
    }
}

} // namespace
