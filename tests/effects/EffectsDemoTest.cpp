/*
 * Loads the showcase scene with no window and steps it for four seconds, gathering peak values as
 * it goes. The sprite batch, the particles, the popper and the captured log are then judged
 * together at the end.
 */
#include "effects/ScaleShake.h"
#include "engine/core/ComponentType.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using effects_test::EffectsTest;

// The showcase scene loads from content, draws its sprites as one batch, fires effects and runs its
// animators without a logged error.
TEST_F(EffectsTest, ShowcaseSceneRunsHeadless) {
    // The type has to be registered before the load, so that the scene can name it.
    engine::ComponentRegistry::Register<LogicManager>("LogicManager");
    engine::LogCapture cap;
    engine::ContentError error;
    ASSERT_TRUE(world.LoadSceneNow("EffectsDemo", engine::LoadSceneMode::Single, &error)) << error.ToString();
    int maxParticles = 0;
    bool popped = false;
    engine::GameObject* popper = world.Find("Popper");
    ASSERT_NE(popper, nullptr);
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        int particles = 0;
        for (engine::ParticleSystem* ps : world.FindObjectsOfType<engine::ParticleSystem>())
            particles += ps->particleCount();
        // The peak is kept because particles die and the wobble swings back, so the last frame
        // alone could miss both.
        maxParticles = std::max(maxParticles, particles);
        popped = popped || popper->transform()->localScale().x > 1.2f;
    }
    SpriteManager* sm = SpriteManager::instance.Get();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(sm->sprajty.size(), 64u);
    EXPECT_GE(sm->lastNumQueue(), 200);
    // Six indices make the two triangles of a quad, and the mesh is sized by capacity, not by the
    // 64 sprites in use.
    EXPECT_EQ(sm->mesh()->triangles().size(), static_cast<size_t>(sm->capacity()) * 6)
        << "one mesh for the whole batch";
    EXPECT_GT(maxParticles, 20);
    EXPECT_TRUE(popped) << "the popper wobbled past its shown size";
    EXPECT_EQ(cap.Errors(), 0) << (cap.Entries().empty() ? "" : cap.Entries().front().message);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0) << (cap.Entries().empty() ? "" : cap.Entries().front().message);
}

} // namespace
