#include "effects/MoveMaterialOffset.h"
#include "effects/SpaceKiwiMove.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/effects/Effects2Fixture.h"

namespace effects2_test {
namespace {

using engine::Vector3;
using SpaceKiwiMoveTest = Effects2Test;

// The ship moves by its speed per frame, not per second, and scrolls its material only in flight.
TEST_F(SpaceKiwiMoveTest, MovesPerFrameWhateverTheFrameTime) {
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
        auto* kiwi = MakeAsleep<SpaceKiwiMove>("Kiwi");
        engine::GameObject* go = kiwi->gameObject();
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("k"));
        auto* scroller = go->AddComponent<MoveMaterialOffset>();
        kiwi->_WaitTime = 0.5f;
        kiwi->_RangeX = 0.0f;
        kiwi->_AngleDir = 0.0f;
        Wake(kiwi);
        EXPECT_FALSE(scroller->enabled());
        while (kiwi->State() == SpaceKiwiMove::WAITING) rt.Step(dt);
        EXPECT_TRUE(scroller->enabled());
        const Vector3 start = go->transform()->position();
        for (int i = 0; i < 10; ++i) rt.Step(dt);
        EXPECT_NEAR((go->transform()->position() - start).x, 1.0f, 1e-4f) << dt;
        int frames = 0;
        while (kiwi->State() == SpaceKiwiMove::MOVING && frames < 100) {
            rt.Step(dt);
            ++frames;
        }
        EXPECT_NEAR(frames, 40, 1) << dt; // 5 units at 0.1 a frame, 10 frames of it already flown
        EXPECT_EQ(go->transform()->position(), kiwi->Destination());
        EXPECT_FALSE(scroller->enabled());
        go->SetActive(false);
    }
}

} // namespace
} // namespace effects2_test
