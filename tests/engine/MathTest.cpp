/*
 * Checks the engine's math types against values worked out by hand, mostly through tables of cases
 * run in a loop. The conventions they pin down are shared: +x is right, +y up and +z forward,
 * angles are in degrees, and products apply their right-hand side first. Computed floats are
 * mostly compared within a tolerance, while exact comparisons suit fallbacks such as a zero
 * vector, a singular matrix or a clamped end. The tests share no state and can run in any order.
 */
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <ostream>

namespace engine {
// Readable failure messages.
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// Like the one above, this sits in engine rather than in the unnamed namespace below, because
// gtest's templates find it through argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
} // namespace engine

using engine::AnimationCurve;
using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::Keyframe;
using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::WrapMode;

namespace {
// An absolute tolerance, not scaled to the value. Angles recovered from a quaternion or a pair of
// vectors get 1e-3 or 1e-2 instead.
constexpr float kTol = 1e-4f;

// ---- Quaternion --------------------------------------------------------------------------

TEST(Quaternion, EulerRotatesLeftHandedZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The two order cases, traced: with (90, 90, 0), pitch takes forward to down and yaw then
    // leaves down alone. With (0, 90, 90), roll takes up to left and yaw takes left to forward.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()}, // yaw turns forward to the right
        {{0, 90, 0}, Vector3::Right(), Vector3::Back()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()}, // positive pitch looks down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},     // positive roll turns right to up
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        // Order: X before Y (the other order would give Right).
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        // Order: Z before Y (the other order would give Left).
        {{0, 90, 90}, Vector3::Up(), Vector3::Forward()},
        {{0, 0, 0}, Vector3(1, 2, 3), Vector3(1, 2, 3)},
    };
    for (const Case& c : cases) {
        const Vector3 got = Quaternion::Euler(c.euler) * c.input;
        EXPECT_TRUE(ApproxEqual(got, c.expected, kTol)) << "Euler" << c.euler << " * " << c.input << " = " << got;
    }
    EXPECT_TRUE(ApproxEqual(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right(), kTol));
    // A zero axis has no direction to turn about; the answer is exactly the identity, not NaN.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Angles in the canonical range come back as given.
    const Vector3 canonical[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 200}, {80, 170, 10}, {300, 359, 1}, {45, 0, 270}};
    for (const Vector3& e : canonical) {
        const Vector3 got = Quaternion::Euler(e).eulerAngles();
        // Compared through DeltaAngle because 359.999 and 0 are nearly the same angle but far
        // apart as numbers.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(Mathf::DeltaAngle(got[i], e[i]), 0.0f, 1e-2f) << e << " -> " << got;
        // Whatever the rounding, each angle stays in [0, 360); 360 itself must come back as 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
        }
    }
    // Others, including gimbal lock, come back as an equivalent rotation.
    const Vector3 other[] = {{100, 0, 0}, {-30, 400, -10}, {90, 30, 0}, {270, 10, 20}, {90, 0, 45}};
    // The rotations are compared, not the angles. A pitch of 100 is the same rotation as (80, 180,
    // 180), and at a pitch of 90 yaw and roll turn about one axis, so only their combination can
    // be recovered.
    for (const Vector3& e : other) {
        const Quaternion q = Quaternion::Euler(e);
        EXPECT_TRUE(ApproxEqual(Quaternion::Euler(q.eulerAngles()), q, 1e-3f)) << e << " -> " << q.eulerAngles();
    }
}

TEST(Quaternion, LookAndFromToRotations) {
    EXPECT_TRUE(ApproxEqual(Quaternion::LookRotation(Vector3::Right()) * Vector3::Forward(), Vector3::Right(), kTol));
    const Quaternion look = Quaternion::LookRotation(Vector3(1, 1, 1), Vector3::Up());
    // The direction's length, here the square root of 3, must not affect the rotation, so the
    // expected value is normalized.
    EXPECT_TRUE(ApproxEqual(look * Vector3::Forward(), Vector3(1, 1, 1).normalized(), kTol));
    EXPECT_GT((look * Vector3::Up()).y, 0.0f); // up stays on the up side
    // Forward parallel to up still gives a valid rotation onto it.
    EXPECT_TRUE(ApproxEqual(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up(), kTol));
    // No direction to look in gives the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());

    // A quarter turn, two opposite pairs and a pair of unequal lengths. Opposite vectors have a
    // zero cross product, so it yields no axis and some perpendicular one has to be chosen.
    const Vector3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}};
    for (const auto& p : pairs) {
        // Rotating keeps length, so the start is normalized here and the target below; only
        // directions are compared.
        const Vector3 got = Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized();
        EXPECT_TRUE(ApproxEqual(got, p[1].normalized(), kTol)) << p[0] << " -> " << p[1] << " gave " << got;
    }
}

TEST(Quaternion, InterpolationAndInverse) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(ApproxEqual(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), kTol));
    EXPECT_TRUE(ApproxEqual(Quaternion::Slerp(a, b, 2.0f), b, kTol)); // clamped
    EXPECT_TRUE(ApproxEqual(Quaternion::Lerp(a, b, 1.0f), b, kTol));
    // Angle answers in degrees, like Euler and AngleAxis.
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    // The shortest way: -b is the same rotation as b.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Without flipping the sign of one end, the halfway point would lie on the 270 degree way
    // round, at a yaw of -135 instead of 45.
    EXPECT_TRUE(ApproxEqual(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0), kTol));
    // The last argument is the most degrees to turn: 30 of the 90 are covered here, while 500 in
    // the next check stops at b.
    EXPECT_TRUE(ApproxEqual(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 30, 0), kTol));
    EXPECT_TRUE(ApproxEqual(Quaternion::RotateTowards(a, b, 500.0f), b, kTol));
    const Quaternion q = Quaternion::Euler(12, 34, 56);
    EXPECT_TRUE(ApproxEqual(Quaternion::Inverse(q) * q, Quaternion::Identity(), kTol));
    // The right side goes first: q turns the vector, then the inverse turns it back.
    EXPECT_TRUE(ApproxEqual(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), kTol));
}

// ---- Matrix4x4 ---------------------------------------------------------------------------

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    // A mix that needs the general inverse: unequal scales, and a perspective matrix whose bottom
    // row is not (0, 0, 0, 1), which a shortcut for affine matrices would get wrong.
    const Matrix4x4 mats[] = {
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 70, -30), {2, 0.5f, 3}),
        Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000),
        Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50),
        Matrix4x4::LookAt({5, 5, 5}, {0, 0, 0}, Vector3::Up()),
    };
    // Both orders are checked, since matrix products do not commute.
    for (const Matrix4x4& m : mats) {
        EXPECT_TRUE(ApproxEqual(m.inverse() * m, Matrix4x4::Identity(), kTol));
        EXPECT_TRUE(ApproxEqual(m * m.inverse(), Matrix4x4::Identity(), kTol));
    }
    // A zero scale on y flattens space and makes the determinant 0. The zero matrix is the answer
    // then, so callers can detect it and no infinities spread.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::Zero()); // singular
    // For a pure scale the determinant is the volume factor, 2 * 3 * 4.
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f, kTol);
}

TEST(Matrix4x4, TrsAppliesScaleRotationTranslationInOrder) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // (0, 0, 1) scaled to (0, 0, 2), turned to (2, 0, 0), moved to (3, 2, 3).
    EXPECT_TRUE(ApproxEqual(m.MultiplyPoint3x4({0, 0, 1}), Vector3(3, 2, 3), kTol));
    // MultiplyPoint also divides by w. For a TRS matrix w is 1, so it agrees with
    // MultiplyPoint3x4.
    EXPECT_TRUE(ApproxEqual(m.MultiplyPoint({0, 0, 1}), Vector3(3, 2, 3), kTol));
    // A vector is a direction: it is scaled and turned but not moved, so it stops at (2, 0, 0).
    EXPECT_TRUE(ApproxEqual(m.MultiplyVector({0, 0, 1}), Vector3(2, 0, 0), kTol));
    // Column-major storage: translation in m[12..14], element (row 0, col 3).
    EXPECT_EQ(m.m[12], 1.0f);
    // Indexing is (row, column), so this is the y translation, stored in m[13].
    EXPECT_EQ(m(1, 3), 2.0f);
    EXPECT_EQ(m.GetColumn(3), engine::Vector4(1, 2, 3, 1));
    // Scale and rotation can be read back out of the product when the scale is uniform and
    // positive, as here.
    EXPECT_TRUE(ApproxEqual(m.lossyScale(), Vector3(2, 2, 2), kTol));
    EXPECT_TRUE(ApproxEqual(m.rotation(), Quaternion::Euler(0, 90, 0), kTol));
    // (A * B) applies B first.
    const Matrix4x4 tr = Matrix4x4::Translate({1, 0, 0}) * Matrix4x4::Scale({3, 3, 3});
    // Scaled to (3, 3, 3), then moved to (4, 3, 3). The other order would give (6, 3, 3).
    EXPECT_TRUE(ApproxEqual(tr.MultiplyPoint({1, 1, 1}), Vector3(4, 3, 3), kTol));
    // LookAt turns +z towards its target, whereas the projections tested below look down -z.
    EXPECT_TRUE(ApproxEqual(Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::Up()).MultiplyVector(Vector3::Forward()),
                            Vector3::Right(), kTol));
}

TEST(Matrix4x4, ProjectionsMapToClipSpace) {
    // fov 90 -> focal length 1; aspect 2 halves x.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    // Depth in view runs along -z: the near plane at -1 maps to -1 and the far plane at -100 to 1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1.0f, kTol);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1.0f, kTol);
    // x is 2 halved by the aspect to 1, y is 1, and both are divided by the depth 2, giving 0.5.
    // The expected z comes from the matrix itself, so only x and y are tested here.
    EXPECT_TRUE(ApproxEqual(p.MultiplyPoint({2, 1, -2}), Vector3(0.5f, 0.5f, p.MultiplyPoint({0, 0, -2}).z), kTol));
    // Twice as far out at the same depth: 4 / 2 / 2 and 2 / 2 both reach 1, the corner of the
    // view.
    EXPECT_TRUE(ApproxEqual(p.MultiplyPoint({4, 2, -2}), Vector3(1, 1, p.MultiplyPoint({0, 0, -2}).z), kTol));
    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    // No division by depth here: x and y map to the edges at the far plane just as they do at the
    // near plane below.
    EXPECT_TRUE(ApproxEqual(o.MultiplyPoint({2, 1, -10}), Vector3(1, 1, 1), kTol));
    EXPECT_TRUE(ApproxEqual(o.MultiplyPoint({-2, -1, -0.1f}), Vector3(-1, -1, -1), kTol));
}

// ---- AnimationCurve ----------------------------------------------------------------------

TEST(AnimationCurve, EvaluatesOnAndBetweenKeys) {
    // From (0, 0) to (2, 10) the slope is 5 per unit of time, so 0.5 gives 2.5.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(line.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(2), 10);
    EXPECT_NEAR(line.Evaluate(0.5f), 2.5f, kTol);
    EXPECT_NEAR(line.Evaluate(1.0f), 5.0f, kTol);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, kTol);
    // 3 * 0.25² - 2 * 0.25³ = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, kTol); // flat tangents: smoothstep

    // Tangents are slopes per unit time, so they scale with the key spacing (4 here).
    const AnimationCurve bump({Keyframe(0, 0, 0, 1), Keyframe(4, 0, -1, 0)});
    // Halfway between two zero values the cubic gives span * (out - in) / 8 = 4 * (1 + 1) / 8 = 1.
    // Tangents not scaled by the span would give 0.25.
    EXPECT_NEAR(bump.Evaluate(2), 1.0f, kTol);
    // An infinite tangent holds the left value (a step).
    const AnimationCurve step({Keyframe(0, 3, 0, Mathf::Infinity), Keyframe(1, 7)});
    // The left value holds right up to the next key, and at that key's own time its value takes
    // over.
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 3);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 7);

    // Without keys a curve is 0 everywhere; with one key it has that key's value at every time,
    // -100 included.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe(5, 4)}).Evaluate(-100), 4);
    // Both ends lie at time 1, which leaves no span to divide by. The end value is the answer,
    // even before that time.
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 0, 1, 9).Evaluate(0), 9); // zero span
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    struct Case {
        WrapMode mode;
        float t;
        float expected;
    };
    // Line from (1, 0) to (3, 10): length 2.
    const Case cases[] = {
        {WrapMode::Loop, 4.0f, 5.0f},     {WrapMode::Loop, 5.5f, 2.5f},          {WrapMode::Loop, 0.5f, 7.5f},
        {WrapMode::PingPong, 4.0f, 5.0f}, {WrapMode::PingPong, 4.5f, 2.5f},      {WrapMode::PingPong, 0.5f, 2.5f},
        {WrapMode::PingPong, 5.5f, 2.5f}, {WrapMode::ClampForever, 9.0f, 10.0f}, {WrapMode::ClampForever, -9.0f, 0.0f},
        {WrapMode::Once, 9.0f, 10.0f},    {WrapMode::Once, 0.0f, 0.0f},
    };
    // Wrapping works on the offset from the first key. Loop at 5.5: 4.5 into a length of 2 leaves
    // 0.5, so 2.5. Loop at 0.5: -0.5 wraps to 1.5, so 7.5. PingPong at 4.5: 3.5 is on the way
    // back, 0.5 from the start, so 2.5.
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 10);
        // Some times lie before the first key and others after the last, so both sides get the
        // mode under test.
        curve.preWrapMode = c.mode;
        curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, kTol) << "mode " << static_cast<int>(c.mode) << " t " << c.t;
    }
    // Pre and post modes are independent.
    AnimationCurve mixed = AnimationCurve::Linear(0, 0, 1, 1);
    mixed.preWrapMode = WrapMode::ClampForever;
    mixed.postWrapMode = WrapMode::Loop;
    // Looping would give 0.25 here; clamping holds the first key's value.
    EXPECT_NEAR(mixed.Evaluate(-0.75f), 0.0f, kTol);
    // Clamping would give 1 here; looping returns to 0.25.
    EXPECT_NEAR(mixed.Evaluate(1.25f), 0.25f, kTol);
}

// The key search memo never changes an answer: forward, backward and jumping playback, stale or
// wild memos, jumps (keys sharing a time), steps, wrapped times and a NaN all give exactly the bits
// the plain search gives.
TEST(AnimationCurve, TheSearchMemoGivesExactlyThePlainAnswer) {
    // Two keys share time 1, so the value jumps from 1 to 4 there, and the infinite tangent makes
    // a step from 1.5 to 2. Choosing the wrong neighbour at either place would change the answer
    // visibly.
    AnimationCurve curve({Keyframe(0, 0, 0, 3), Keyframe(0.5f, 2, 1, -1), Keyframe(1, 1), Keyframe(1, 4),
                          Keyframe(1.5f, 3, 0, Mathf::Infinity), Keyframe(2, 5)});
    curve.preWrapMode = WrapMode::PingPong;
    curve.postWrapMode = WrapMode::Loop;
    std::vector<float> times;
    // From -1.5 to 4.5 in steps of 0.05. The keys span 0 to 2, so both wrap modes are reached.
    for (int i = -30; i <= 90; ++i) times.push_back(static_cast<float>(i) / 20.0f);    // forward, through every key
    for (int i = 90; i >= -30; i -= 7) times.push_back(static_cast<float>(i) / 20.0f); // backward
    // Times follow the NaN on purpose: it must not leave a memo that spoils the answers after it.
    for (float t : {1.0f, 0.0f, 2.0f, 1.5f, 0.5f, 1.0f, std::nanf(""), 0.25f, 1e9f, -1e9f, 1.0f}) times.push_back(t);
    // With six keys, 0 and 3 are possible key indices, 6 is the key count and the rest lie beyond
    // it. UINT32_MAX also wraps to 0 if one is added to it.
    for (uint32_t start : {0u, 3u, 6u, 7u, 1000u, UINT32_MAX}) {
        // Set once and carried through the whole list, so each call starts from what the one
        // before left behind.
        uint32_t cursor = start;
        for (float t : times) {
            const float plain = curve.Evaluate(t);
            const float memo = curve.Evaluate(t, cursor);
            // Compared as bits because NaN never equals itself, and because == would let 0 and -0
            // pass as the same.
            EXPECT_TRUE(std::memcmp(&plain, &memo, sizeof plain) == 0) << "t " << t << " from " << start;
        }
    }
    // Curves with no keys or one key ignore the memo.
    uint32_t cursor = 5;
    EXPECT_EQ(AnimationCurve().Evaluate(1, cursor), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(5, 4)}).Evaluate(-100, cursor), 4.0f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndSmoothTangents) {
    AnimationCurve c;
    // AddKey answers the index at which the key landed: time 2 goes first, time 0 then goes before
    // it, and time 1 between them.
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 5), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1); // duplicate time rejected
    // Fatal on failure, because the checks below index into keys.
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys[1].value, 5);
    // Moving a key can change its place: from time 0 to time 3 it goes past the other two, and its
    // new index 2 is returned.
    EXPECT_EQ(c.MoveKey(0, Keyframe(3, 30)), 2);
    EXPECT_FLOAT_EQ(c.keys[0].time, 1);
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 0)), -1); // collides with the key at 2: nothing changes
    EXPECT_FLOAT_EQ(c.keys[0].value, 5);
    // Keys (1,5) (2,20) (3,30): slopes 15 in, 10 out.
    c.SmoothTangents(1, 0.5f);
    // A weight of 0.5 takes the midpoint of the two slopes, (15 + 10) / 2. Both tangents get it,
    // so the curve has no corner at this key.
    EXPECT_FLOAT_EQ(c.keys[1].inTangent, 12.5f);
    EXPECT_FLOAT_EQ(c.keys[1].outTangent, 12.5f);
    c.SmoothTangents(7, 0.5f); // out of range: ignored
}

// ---- Mathf -------------------------------------------------------------------------------

TEST(Mathf, RoundHalfToEven) {
    // Ties go to the even neighbour: 0.5 and -0.5 to 0, 1.5 to 2 and 2.5 also to 2. Adding a half
    // and taking the floor would turn 2.5 into 3. The values beside a tie, 2.4 and 2.6, round as
    // usual.
    const struct {
        float in;
        float out;
    } cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
                 {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0, 0},     {7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // Bad data (NaN, huge values) saturates instead of being undefined.
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // Casting a float beyond the range of int is undefined in C++, so the limit has to be applied
    // before the cast.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-Mathf::Infinity), INT_MIN);
    // Floor goes towards minus infinity, where a plain cast would drop the fraction and give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    // Zero counts as positive, so Sign never answers 0 for it.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(Mathf, WrappingAndClampingHelpers) {
    // Each `got` is computed while the table is built; the loop afterwards only compares. PingPong
    // has a period of twice its length: 5 with length 2 is 1 into the second period, so 1, and 3
    // is on the way back at 4 - 3 = 1. The tiny negative is awkward because -1e-9 + 1 rounds to
    // exactly 1 in a float.
    const struct {
        const char* what;
        float got;
        float expected;
    } cases[] = {
        {"Repeat 370", Mathf::Repeat(370, 360), 10},
        {"Repeat -10", Mathf::Repeat(-10, 360), 350},
        {"Repeat 720", Mathf::Repeat(720, 360), 0},
        {"Repeat tiny negative", Mathf::Repeat(-1e-9f, 1), 0}, // never returns length itself
        {"Repeat zero length", Mathf::Repeat(5, 0), 0},
        {"PingPong 3", Mathf::PingPong(3, 2), 1},
        {"PingPong 5", Mathf::PingPong(5, 2), 1},
        {"PingPong -1", Mathf::PingPong(-1, 2), 1},
        {"PingPong 4", Mathf::PingPong(4, 2), 0},
        {"DeltaAngle 10->350", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle 350->10", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle 0->180", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle 0->-180", Mathf::DeltaAngle(0, -180), 180},
        {"DeltaAngle 0->720+30", Mathf::DeltaAngle(0, 750), 30},
        {"LerpAngle across 0", Mathf::LerpAngle(350, 30, 0.5f), 370},
        {"MoveTowardsAngle", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"SmoothStep below", Mathf::SmoothStep(0, 10, -1), 0},
        {"SmoothStep above", Mathf::SmoothStep(0, 10, 2), 10},
        {"SmoothStep mid", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep quarter", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f},
        {"Lerp clamps", Mathf::Lerp(0, 10, 1.5f), 10},
        {"LerpUnclamped", Mathf::LerpUnclamped(0, 10, 1.5f), 15},
        {"InverseLerp", Mathf::InverseLerp(10, 20, 12.5f), 0.25f},
        {"InverseLerp equal ends", Mathf::InverseLerp(3, 3, 3), 0},
        {"MoveTowards no overshoot", Mathf::MoveTowards(0, 1, 5), 1},
        {"MoveTowards down", Mathf::MoveTowards(5, 0, 2), 3},
    };
    // DeltaAngle answers within (-180, 180], so half a turn either way is +180. LerpAngle goes the
    // short way but does not wrap its result: 350 plus half of 40 is 370.
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.expected, kTol) << c.what;

    // Zero stays zero, and a number that is already a power of two is returned as it is.
    EXPECT_EQ(Mathf::NextPowerOfTwo(0), 0);
    EXPECT_EQ(Mathf::NextPowerOfTwo(1), 1);
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
    EXPECT_EQ(Mathf::NextPowerOfTwo(1024), 1024);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    // Zero needs a test of its own: the usual n & (n - 1) check alone would accept it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(12));
    // 1e-7 is about one float step at 1, the kind of difference rounding leaves, while 0.001 is a
    // real one.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    constexpr float kStep = 0.02f;
    float value = 0.0f;
    // SmoothDamp reads and updates the velocity at each call, so the same variable has to be
    // passed for the whole motion.
    float velocity = 0.0f;
    float previous = value;
    // 200 steps of 0.02 make four seconds, many times the smoothing time of 0.3.
    for (int i = 0; i < 200; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, kStep);
        // Together with the next check this demands a steady rise that never passes the target;
        // the first bad step ends the test.
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-2f);

    // maxSpeed caps the rate: one second at speed 1 moves about 1.
    value = 0.0f;
    // A new motion must start from rest; velocity left from the run above would carry into it.
    velocity = 0.0f;
    // 50 steps of 0.02 are one second. The check below is only an upper bound, with a little room
    // above 1.
    for (int i = 0; i < 50; ++i) value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.3f, 1.0f, kStep);
    EXPECT_LT(value, 1.1f);

    // A zero step (paused game) changes nothing and produces no NaN.
    velocity = 3.0f;
    // Deriving a velocity divides by the step, so a step of zero has to be handled apart. The
    // value and the velocity both come back untouched.
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 3.0f);
    Vector3 v3;
    EXPECT_EQ(Vector3::SmoothDamp(Vector3(1, 2, 3), Vector3::Zero(), v3, 0.3f, 0.0f), Vector3(1, 2, 3));
}

// ---- Vectors, Rect, Bounds, Color --------------------------------------------------------

TEST(Vector3, HelpersHandleZeroAndLimits) {
    // A zero vector has no direction; it stays zero rather than turning into NaN from a division
    // by its length.
    EXPECT_EQ(Vector3::Zero().normalized(), Vector3::Zero());
    EXPECT_TRUE(ApproxEqual(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f)));
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3(1, 1, 0)), 45.0f, 1e-3f);
    // The angle to a zero vector is defined as 0, again to keep NaN out.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    // The axis decides the sign: about up, forward to right is positive, the same sense as a
    // positive yaw.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-3f);
    EXPECT_TRUE(ApproxEqual(Vector3::ClampMagnitude({0, 10, 0}, 2), Vector3(0, 2, 0)));
    // A vector already within the limit is returned unchanged, not stretched to it.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), Vector3(0, 1, 0));
    EXPECT_TRUE(ApproxEqual(Vector3::Project({2, 3, 4}, {0, 5, 0}), Vector3(0, 3, 0)));
    // Projecting divides by the squared length of the target vector; a zero one gives zero.
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::Zero()), Vector3::Zero());
    EXPECT_TRUE(ApproxEqual(Vector3::ProjectOnPlane({2, 3, 4}, Vector3::Up()), Vector3(2, 0, 4)));
    // Only the part along the normal flips: y goes from -1 to 1 and x stays.
    EXPECT_TRUE(ApproxEqual(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0)));
    // The step of 5 is longer than the distance of 1, so the result is exactly the target.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5), Vector3(0, 0, 1));
    EXPECT_TRUE(ApproxEqual(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 2), Vector3(0, 0, 2)));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 10, 10}, 2), Vector3(10, 10, 10));
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    // Going to three dimensions sets z to 0; going back drops z.
    EXPECT_EQ(engine::ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(engine::ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector2::Zero().normalized(), Vector2::Zero());
    // In the plane, counterclockwise is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-3f);
}

TEST(Rect, ContainsAndOverlapsUseHalfOpenEdges) {
    // Left, bottom, width and height. The low edges belong to the rectangle and the high ones do
    // not, so of two rectangles side by side only one contains a point on the shared edge.
    const Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.9f, 4.9f}));
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_FALSE(r.Contains({-0.1f, 2}));
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5))); // touching only
    const Rect flipped(10, 5, -10, -5);          // negative size covers the same area
    // The corner given first is the high one here, so xMin and yMax have to sort the ends instead
    // of trusting x and y.
    EXPECT_EQ(flipped.xMin(), 0.0f);
    EXPECT_EQ(flipped.yMax(), 5.0f);
    EXPECT_TRUE(flipped.Contains({5, 2}));
    EXPECT_EQ(r.center(), Vector2(5, 2.5f));
}

TEST(Bounds, EncapsulateContainsAndRays) {
    // Built from a centre and a full size, so a size of 2 reaches 1 to each side.
    Bounds b(Vector3::Zero(), Vector3(2, 2, 2));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    // x now runs from -1 to 3, which moves the centre to 1; y and z are unaffected.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    EXPECT_TRUE(b.Contains({3, 1, 1})); // surface counts
    EXPECT_FALSE(b.Contains({3.1f, 0, 0}));
    // The added box covers y from 4.5 to 5.5.
    b.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(b.max().y, 5.5f);
    // The amount is added to the size, half on each side, so the top moves from 5.5 to 6.
    b.Expand(1.0f);
    EXPECT_EQ(b.max().y, 6.0f);
    // The other box begins at x = 3.5, exactly where b ends after Expand. Touching counts as
    // intersecting here, unlike Rect::Overlaps.
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(4, 0, 0), Vector3(1, 1, 1))));
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(10, 0, 0), Vector3(1, 1, 1))));

    const Bounds box(Vector3(0, 0, 10), Vector3(2, 2, 2));
    // A distance no hit can give, so a call that forgets to write it would be noticed.
    float dist = -1.0f;
    EXPECT_TRUE(box.IntersectRay(Vector3::Zero(), Vector3::Forward(), dist));
    EXPECT_NEAR(dist, 9.0f, kTol);
    EXPECT_TRUE(box.IntersectRay(Vector3::Zero(), Vector3(0, 0, 2), dist));
    // The near face at z = 9 is reached after 4.5 times the direction (0, 0, 2).
    EXPECT_NEAR(dist, 4.5f, kTol); // in units of the direction's length
    // The box lies behind the origin, and a ray does not extend backwards.
    EXPECT_FALSE(box.IntersectRay(Vector3::Zero(), Vector3::Back()));
    // The direction has no x part, so x stays 5 while the box covers -1 to 1. This has to be
    // decided without dividing by that zero.
    EXPECT_FALSE(box.IntersectRay(Vector3(5, 0, 0), Vector3::Forward())); // parallel, outside
    EXPECT_TRUE(box.IntersectRay(Vector3(0, 0, 10), Vector3::Right(), dist));
    EXPECT_EQ(dist, 0.0f); // starts inside
}

TEST(Color, Color32ConversionClampsAndRounds) {
    // 0.5 * 255 = 127.5 rounds up to 128; cutting off the fraction would give 127.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToColor32(), Color32(255, 128, 0, 255));
    // 2 and -1 are clamped to the ends before conversion, so they cannot wrap round in a byte. 0.2
    // * 255 is 51.
    EXPECT_EQ(Color(2, -1, 0.2f, 0).ToColor32(), Color32(255, 0, 51, 0));
    EXPECT_EQ(Color32(255, 0, 51, 255).ToColor(), Color(1, 0, 0.2f, 1));
    EXPECT_TRUE(ApproxEqual(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1)));
    // The factor is clamped to 1, so 3 gives the end colour rather than one brighter than white.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
    // The product works channel by channel, alpha included.
    EXPECT_EQ(Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 1, 0), Color(0.25f, 0.5f, 1, 0));
}

} // namespace
