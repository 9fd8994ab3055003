#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "gui/MyProgressBar.h"

namespace {

// The boss's bar: a background and a fill quad hanging down from the origin, the fill Value wide,
// rebuilt in the frame after Value changed.
TEST(MyProgressBarTest, TheFillFollowsTheClampedValueAndRebuildsOnlyOnAChange) {
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("Bar");
    engine::MeshFilter* filter = go->AddComponent<engine::MeshFilter>();
    MyProgressBar* bar = go->AddComponent<MyProgressBar>();
    bar->Wymiary = engine::Vector2(2.0f, 0.25f);
    bar->Build();
    ASSERT_EQ(filter->sharedMesh(), bar->mesh()) << "the bar's mesh is in its mesh filter";
    const engine::Mesh& mesh = *bar->mesh();
    ASSERT_EQ(mesh.vertexCount(), MyProgressBar::m_nNumVertices);
    EXPECT_EQ(mesh.triangles(), (std::vector<uint32_t>{0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}));
    EXPECT_FLOAT_EQ(mesh.vertices()[2].x, 2.0f);
    EXPECT_FLOAT_EQ(mesh.vertices()[2].y, -0.25f);
    EXPECT_FLOAT_EQ(mesh.uv()[3].y, 0.5f) << "the background is the upper half";
    EXPECT_FLOAT_EQ(mesh.uv()[6].y, 0.0f) << "the fill is the lower half";

    struct Row {
        float value;
        float shown; // Value after the build
        float fillX;
    };
    for (const Row& r :
         {Row{0.25f, 0.25f, 0.5f}, Row{1.5f, 1.0f, 2.0f}, Row{0.0f, 0.0f, 0.0f}, Row{-3.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(r.value);
        bar->Value = r.value;
        const uint64_t before = mesh.version();
        world.Step(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(bar->Value, r.shown);
        EXPECT_FLOAT_EQ(mesh.vertices()[5].x, r.fillX);
        EXPECT_FLOAT_EQ(mesh.vertices()[6].x, r.fillX);
        EXPECT_FLOAT_EQ(mesh.vertices()[1].x, 2.0f) << "the background stays whole";
        EXPECT_GT(mesh.version(), before);
    }
    // 1.5 was written back as 1 and built; the next frame builds once more, then it stays.
    bar->Value = 1.5f;
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    const uint64_t settled = mesh.version();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(mesh.version(), settled);
}

} // namespace
