// The bars and the ring at a few values.
#include "GuiFixture.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "gui/GUICtrlProgressBar.h"
#include "gui/MyProgressBar.h"
#include "gui/ProgressRing.h"

using namespace gui_test;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds each bar or ring on an inactive object, sets its fields, activates it, and then checks
// the vertices, texture coordinates and colours it wrote to its mesh. The bars take a new Value in
// the following Step, while the ring's colours are read straight after Percent is set, with no
// Step between.
class ProgressBarTest : public GuiTest {};

TEST_F(ProgressBarTest, TheBossBarClampsItsValueAndRebuildsOnlyOnAChange) {
    engine::GameObject* go = world.CreateGameObject("Bar");
    go->SetActive(false);
    auto* bar = go->AddComponent<MyProgressBar>();
    bar->Wymiary = {2.0f, 0.2f};
    go->SetActive(true);
    EXPECT_EQ(bar->BuildCount(), 1);
    bar->Value = 1.5f;
    Step();
    EXPECT_FLOAT_EQ(bar->Value, 1.0f) << "written back clamped";
    // Vertex 5 is on the fill's right edge: the clamped 1.0 times the width of 2.0 puts it at x =
    // 2.0.
    EXPECT_FLOAT_EQ(bar->mesh()->vertices()[5].x, 2.0f);
    Step();
    // The three builds are the one on activation, the one for 1.5 and the one for the 1.0 written
    // back. From then on the value matches what was built, so the five idle steps below add none.
    EXPECT_EQ(bar->BuildCount(), 3) << "the clamped value differs from 1.5 once more";
    Step(5);
    EXPECT_EQ(bar->BuildCount(), 3);

    bar->Value = 0.0f;
    Step();
    const auto& v = bar->mesh()->vertices();
    EXPECT_FLOAT_EQ(v[5].x, 0.0f) << "a fill of no width";
    EXPECT_FLOAT_EQ(v[1].x, 2.0f) << "the background stays";
    EXPECT_EQ(v[2], Vector3(2.0f, -0.2f, 0.0f));
    EXPECT_EQ(bar->mesh()->uv()[4], Vector2(0.0f, 0.5f)) << "the fill is the lower half of the picture";
    EXPECT_EQ(bar->mesh()->uv()[1], Vector2(1.0f, 1.0f)) << "the background the upper half";
}

TEST_F(ProgressBarTest, TheGeneralBarSqueezesOrCropsThePicture) {
    for (bool crop : {false, true}) {
        engine::GameObject* go = world.CreateGameObject("Bar");
        go->SetActive(false);
        auto* bar = go->AddComponent<GUICtrlProgressBar>();
        bar->ScaleUV = crop;
        go->SetActive(true);
        bar->Value = 0.25f;
        Step();
        const auto& m = bar->mesh();
        EXPECT_FLOAT_EQ(m->vertices()[2].x, 0.25f);
        // In both modes the quad is 0.25 wide. Cropping ends u at 0.25, so only that part of the
        // picture shows; otherwise u still reaches 1 and the whole picture is squeezed in.
        EXPECT_FLOAT_EQ(m->uv()[2].x, crop ? 0.25f : 1.0f);
        EXPECT_EQ(go->GetComponent<engine::MeshFilter>()->sharedMesh(), m);
    }
}

class RingTest : public GuiTest {
protected:
    ProgressRing* Ring(int vertices) {
        auto mesh = std::make_shared<engine::Mesh>("Ring");
        // The vertices can all sit at the origin, because these tests look only at colours, which
        // are found by vertex index.
        mesh->SetVertices(std::vector<Vector3>(static_cast<size_t>(vertices)));
        engine::GameObject* go = world.CreateGameObject("Ring");
        go->SetActive(false);
        auto* filter = go->AddComponent<engine::MeshFilter>();
        filter->SetSharedMesh(mesh);
        auto* ring = go->AddComponent<ProgressRing>();
        ring->_Mesh = filter;
        go->SetActive(true);
        return ring;
    }
    static float Alpha(const ProgressRing* r, int vertex) {
        return r->GetComponent<engine::MeshFilter>()->sharedMesh()->colors()[static_cast<size_t>(vertex)].a;
    }
};

TEST_F(RingTest, PairsFillInVertexOrder) {
    ProgressRing* r = Ring(32);
    EXPECT_FLOAT_EQ(Alpha(r, 0), 0.0f) << "starts invisible";
    r->Percent(0.5f);
    // 32 vertices make 16 pairs, vertex i with i + 16, so 0.5 fills pairs 0 to 7. PairAlpha is
    // unclamped and drops below 0 for pair 9, whereas the mesh colour stops at 0.
    for (int i = 0; i < 8; ++i) EXPECT_GE(r->PairAlpha(i), 1.0f) << i;
    EXPECT_FLOAT_EQ(r->PairAlpha(8), 0.0f);
    EXPECT_LT(r->PairAlpha(9), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(r, 7), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(r, 7 + 16), 1.0f) << "both vertices of a pair";
    EXPECT_FLOAT_EQ(Alpha(r, 9), 0.0f) << "stored clamped";
    // 0.53125 x 16 = 8.5: eight full pairs, and pair 8 (vertices 8 and 24) at half.
    r->Percent(0.53125f);
    EXPECT_FLOAT_EQ(r->PairAlpha(8), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(r, 24), 0.5f);
    EXPECT_FLOAT_EQ(r->Percent(), 0.53125f);
}

TEST_F(RingTest, AnOddLastVertexStaysTransparent) {
    // 33 vertices still make 16 pairs, 0-15 with 16-31, which leaves vertex 32 without a partner
    // even at 100 %.
    ProgressRing* r = Ring(33);
    r->Percent(1.0f);
    EXPECT_FLOAT_EQ(Alpha(r, 31), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(r, 32), 0.0f);
}

} // namespace
