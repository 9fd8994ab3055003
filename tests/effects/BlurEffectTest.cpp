/*
 * Puts a blur component on a camera and checks that it creates its shared material at once, then
 * warns once and switches itself off.
 */
#include "effects/BlurEffect.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "tests/effects/Effects2Fixture.h"

namespace effects2_test {
namespace {

using BlurEffectTest = Effects2Test;

TEST_F(BlurEffectTest, ReportsItselfUnsupportedAndSwitchesOff) {
    engine::LogCapture cap;
    engine::GameObject* cam = world().CreateGameObject("Camera");
    cam->AddComponent<engine::Camera>();
    auto* blur = cam->AddComponent<BlurEffect>();
    EXPECT_TRUE(blur->material() != nullptr);
    EXPECT_EQ(blur->material()->shader(), BlurEffect::kShaderName);
    EXPECT_TRUE(BlurEffect::HasSharedMaterial());
    // The shared material is checked before this frame, because the switch-off during the frame
    // releases it.
    Step();
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "image effects are not supported"), 1);
    // Switching off released the shared material.
    EXPECT_FALSE(BlurEffect::HasSharedMaterial());
}

} // namespace
} // namespace effects2_test
