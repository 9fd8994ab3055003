/*
 * Checks how HelperClass turns depth into height, finds children by distance and corrects tilt
 * readings. The height is TOW_DEF_MIN_Y + TOW_DEF_MAX_Y * (STAGE_HALF_HEIGHT - z) /
 * STAGE_HEIGHT_Y, so the "max" is a span added to the minimum, not an upper limit.
 * AutoStartPlaceObj reaches the helper through its static instance and places its own object on
 * its first step, so a helper has to be awake by then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "foundation/AutoStartPlaceObj.h"
#include "foundation/HelperClass.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using engine::Vector3;
using foundation_test::FoundationTest;

using HelperClassTest = FoundationTest;

TEST_F(HelperClassTest, CalcPosYFromDepth) {
    HelperClass* h = world.CreateGameObject("Helper")->AddComponent<HelperClass>();
    // With the default fields the height is 0.1 + 0.3 * (5 - z) / 10: z = 2.5 gives 0.175. The
    // last two depths lie beyond the stage and show that the result isn't clamped.
    const struct {
        float z, y;
    } cases[] = {{5, 0.1f}, {0, 0.25f}, {-5, 0.4f}, {2.5f, 0.175f}, {-15, 0.7f}, {15, -0.2f}};
    for (const auto& c : cases) {
        Vector3 v(3, 99, c.z);
        h->CalcPosY(v);
        EXPECT_NEAR(v.y, c.y, 1e-6f) << "z = " << c.z;
        EXPECT_EQ(v.x, 3);
        EXPECT_EQ(v.z, c.z);
        EXPECT_NEAR(h->CalcPosYCopy(Vector3(0, 0, c.z)).y, c.y, 1e-6f);
    }
}

TEST_F(HelperClassTest, SceneValuesAndTheHalfDepthSetAtWake) {
    ASSERT_TRUE(LoadScene(R"({"format": 1, "objects": [
        {"name": "Helper", "components": [{"type": "HelperClass", "TOW_DEF_MIN_Y": 1, "TOW_DEF_MAX_Y": 2,
                                            "STAGE_HEIGHT_Y": 20, "STAGE_HALF_HEIGHT": 1}]},
        {"name": "Coin", "position": [4, 0, 0], "components": [{"type": "AutoStartPlaceObj"}]}]})"));
    HelperClass* h = HelperClass::instance.Get();
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->STAGE_HALF_HEIGHT, 10); // the scene's 1 is replaced by half the depth
    Vector3 v(0, 0, -10);
    h->CalcPosY(v);
    // Half the depth is 10, so z = -10 gives 1 + 2 * (10 + 10) / 20 = 3. Had the scene's half
    // depth of 1 been kept, it would be 2.1.
    EXPECT_FLOAT_EQ(v.y, 1 + 2 * (20.0f / 20));

    engine::GameObject* coin = world.Find("Coin");
    world.Step(1.0f / 60); // AutoStartPlaceObj acts when it starts
    EXPECT_FLOAT_EQ(coin->transform()->position().y, 1 + 2 * (10.0f / 20));
    EXPECT_FLOAT_EQ(coin->transform()->position().x, 4);
    // GetPosY works from the depth, so asking again for an object already placed gives the same
    // height.
    EXPECT_FLOAT_EQ(h->GetPosY(*coin->transform()), coin->transform()->position().y);
}

TEST_F(HelperClassTest, CalcPosYMovesAChildInTheWorld) {
    HelperClass* h = world.CreateGameObject("Helper")->AddComponent<HelperClass>();
    engine::GameObject* parent = world.CreateGameObject("Parent");
    parent->transform()->SetPosition(Vector3(0, 5, -2));
    engine::GameObject* child = world.CreateGameObject("Child", parent->transform());
    child->transform()->SetLocalPosition(Vector3(1, 0, -3));
    h->CalcPosY(*child->transform());
    // World depth counts: -2 from the parent and -3 local make -5, so the height is 0.4. The local
    // depth alone would give 0.34, and a height set locally would end up 5 higher.
    EXPECT_NEAR(child->transform()->position().y, 0.1f + 0.3f * (10.0f / 10), 1e-6f);
    EXPECT_NEAR(child->transform()->position().z, -5, 1e-6f);
}

TEST_F(HelperClassTest, AutoStartPlaceObjWithoutAHelperLogsAnError) {
    engine::GameObject* go = world.CreateGameObject("Lonely");
    go->transform()->SetPosition(Vector3(0, 7, 0));
    go->AddComponent<AutoStartPlaceObj>();
    engine::LogCapture cap;
    world.Step(1.0f / 60);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "no HelperClass"), 1);
    // Without a helper the object keeps its height.
    EXPECT_EQ(go->transform()->position().y, 7);
}

TEST_F(HelperClassTest, ClosestChildAndChildrenInRange) {
    HelperClass* h = world.CreateGameObject("Helper")->AddComponent<HelperClass>();
    engine::GameObject* manager = world.CreateGameObject("Manager");
    // A parent without children gives null, so callers must check the result.
    EXPECT_EQ(h->GetClosestObj(*manager, Vector3::Zero()), nullptr);
    // Positions are set in world space, and the order of the calls fixes the order of the
    // children, which decides ties.
    auto add = [&](const char* name, Vector3 p) {
        engine::GameObject* g = world.CreateGameObject(name, manager->transform());
        g->transform()->SetPosition(p);
        return g;
    };
    engine::GameObject* a = add("A", Vector3(2, 0, 0));
    add("B", Vector3(-2, 0, 0)); // the same distance: the earlier child wins
    engine::GameObject* c = add("C", Vector3(0, 0, 3));
    EXPECT_EQ(h->GetClosestObj(*manager, Vector3::Zero()), a);
    EXPECT_EQ(h->GetClosestObj(*manager, Vector3(0, 0, 2)), c);

    // Starts with a dummy entry to show that the call empties the list before filling it.
    std::vector<HelperClass::CDistPair> found{{1, nullptr}};
    h->GetObjectsInRange(*manager, found, Vector3::Zero(), 2.0f); // distance exactly 2 is outside
    EXPECT_TRUE(found.empty());
    h->GetObjectsInRange(*manager, found, Vector3::Zero(), 2.5f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].m_GOObj, a);
    // The stored distance is squared: A is 2 away and gets 4. The range is passed unsquared, so
    // 2.5 takes in A and B but leaves out C at 3.
    EXPECT_FLOAT_EQ(found[0].m_fDist, 4);
}

TEST(HelperClassTiltTest, CalibrationMakesTheRestTiltPointDown) {
    const Vector3 readings[] = {Vector3(0, 0, -1), Vector3(0.3f, -0.5f, -0.8f), Vector3(0, -1, 0),
                                Vector3(0.6f, 0.8f, 0)};
    for (const Vector3& r : readings) {
        const engine::Quaternion q = HelperClass::CalibrateAccelerometer(r);
        // Calibration takes the raw reading, but the reading to correct is normalized first, since
        // a rotation keeps length and the expected result is a unit vector.
        const Vector3 fixed = HelperClass::FixAcceleration(r.normalized(), q);
        EXPECT_NEAR(fixed.x, 0, 1e-5f);
        EXPECT_NEAR(fixed.y, 0, 1e-5f);
        EXPECT_NEAR(fixed.z, -1, 1e-5f);
    }
}

} // namespace
