// The shipped wave carriers and stage decorations are pictures: every part draws a texture, and a
// decoration whose texture scrolls in steps shows one whole frame after each step.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/MoveMaterialOffset.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/towers/RealStage.h"

using realstage::RealStage;

TEST(ShippedLooksTest, CarriersAndDecorationsDrawPicturesAndScrollWholeFrames) {
    RealStage stage(3);
    ASSERT_TRUE(stage.loaded) << stage.loadError;
    engine::LogCapture log(false);
    for (const char* name : {"BigDaddyNormal", "BigDaddyFast", "BigDaddySlow", "DecoSpaceKiwi", "DecoSecret"}) {
        SCOPED_TRACE(name);
        engine::GameObject* go =
            stage.world().Instantiate(name, engine::Vector3(0, 0, 0), engine::Quaternion::Identity());
        ASSERT_NE(go, nullptr);
        const auto renderers = go->GetComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_FALSE(renderers.empty());
        for (const engine::MeshRenderer* r : renderers) {
            const auto m = r->sharedMaterial();
            ASSERT_NE(m, nullptr) << r->gameObject()->name();
            EXPECT_NE(m->mainTexture(), nullptr) << r->gameObject()->name() << " is a flat colour";
        }
        for (const MoveMaterialOffset* scroll : go->GetComponentsInChildren<MoveMaterialOffset>(true)) {
            const auto m = scroll->GetComponent<engine::MeshRenderer>()->sharedMaterial();
            const engine::Vector2 frame = m->mainTextureScale();
            // A step of a whole frame (or whole frames) never shows a picture cut by its edge.
            for (float step : {scroll->_Offset.x, scroll->_Offset.y}) {
                const float frames = frame.x > 0 ? step / (step == scroll->_Offset.x ? frame.x : frame.y) : 0.0f;
                EXPECT_NEAR(frames, std::round(frames), 1e-4f) << "step " << step;
            }
            EXPECT_LT(frame.x * frame.y, 1.0f) << "the texture holds more than one frame";
        }
        stage.world().Destroy(go);
    }
    stage.Step();
    EXPECT_EQ(log.Errors(), 0) << (log.Entries().empty() ? std::string() : log.Entries().front().message);
}
