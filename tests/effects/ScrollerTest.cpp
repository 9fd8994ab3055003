/*
 * Checks components that scroll a texture offset or mesh UVs, reading the result back from the
 * material or the mesh. Where fields must be in place before the component wakes, the object is
 * deactivated first, the component added and set, and Wake called last. Run then lets a length of
 * time pass and Step single frames, and expected offsets are speed times elapsed time, or step
 * size times number of steps.
 */
#include "effects/ArrowFlasher.h"
#include "effects/MoveOffset.h"
#include "effects/MoveTextureC.h"
#include "effects/OXT_UniversalShifter.h"
#include "effects/UVMoverC.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using effects_test::EffectsTest;
using engine::Vector2;

class ScrollerTest : public EffectsTest {
protected:
    // Dereferences without a check, so the component's object must have a renderer with a
    // material, as those from MakeRenderer do here.
    static engine::Material& Mat(engine::Component* c) { return *c->GetComponent<engine::MeshRenderer>()->material(); }
};

TEST_F(ScrollerTest, UniversalShifterWrapsBothComponentsOnceOnePassesOne) {
    engine::MeshRenderer* r = MakeRenderer("Water");
    r->gameObject()->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Quad());
    r->gameObject()->SetActive(false);
    auto* s = r->gameObject()->AddComponent<OXT_UniversalShifter>();
    ShiftData tex;
    tex._ShiftSpeed = Vector2(0.5f, -0.25f);
    ShiftData uv;
    uv._Shift = OXT_Enums::EShiftChannels::UV;
    uv._ShiftSpeed = Vector2(1.0f, 0.0f);
    // This shift names a material the renderer lacks. It has to be reported once, not once per
    // frame, and must not stop the other two shifts.
    ShiftData missing;
    missing._MaterialIndex = 3;
    s->_Shifts = {tex, uv, missing};
    engine::LogCapture cap;
    Wake(s);
    Run(1.0f);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "names material 3 of 1"), 1);
    EXPECT_TRUE(engine::ApproxEqual(Mat(s).mainTextureOffset(), Vector2(0.5f, -0.25f)));
    // After 2.25 s in total x is 0.5 * 2.25 = 1.125 and wraps to 0.125; y is -0.5625, which has no
    // whole part to lose.
    Run(1.25f); // x reaches 1.125: both wrap, keeping their sign
    EXPECT_TRUE(engine::ApproxEqual(Mat(s).mainTextureOffset(), Vector2(0.125f, -0.5625f), 1e-5f));
    const auto& uvs = r->GetComponent<engine::MeshFilter>()->sharedMesh()->uv();
    EXPECT_NEAR(uvs[0].x - engine::Mesh::Quad()->uv()[0].x, 2.25f, 1e-4f) << "UVs are not wrapped";
}

TEST_F(ScrollerTest, MoveTextureCShowsLastFramesOffsets) {
    engine::MeshRenderer* r = MakeRenderer("Sky");
    r->sharedMaterial()->SetTextureOffset(MoveTextureC::kSecondLayer, Vector2::Zero());
    r->sharedMaterial()->SetTextureOffset(engine::Material::kMainTex, Vector2::Zero());
    r->gameObject()->SetActive(false);
    auto* m = r->gameObject()->AddComponent<MoveTextureC>();
    m->PredkoscWarstwy1 = Vector2(0.25f, 0.0f);
    m->PredkoscWarstwy2 = Vector2(0.0f, -0.5f);
    Wake(m);
    Step(0.25f);
    EXPECT_EQ(Mat(m).mainTextureOffset(), Vector2(0, 0)) << "written before the advance";
    // The second frame shows what the first one added: 0.25 * 0.25 = 0.0625 for the first layer
    // and -0.5 * 0.25 = -0.125 for the second.
    Step(0.25f);
    EXPECT_TRUE(engine::ApproxEqual(Mat(m).mainTextureOffset(), Vector2(0.0625f, 0)));
    EXPECT_TRUE(engine::ApproxEqual(Mat(m).GetTextureOffset(MoveTextureC::kSecondLayer), Vector2(0, -0.125f)));
}

// Movement comes in whole steps: none by 0.5 s, one by 0.75 s and three by 1.25 s, so 3 * 0.75 =
// 2.25.
TEST_F(ScrollerTest, MoveOffsetStepsOnTheRepeatingCall) {
    engine::MeshRenderer* r = MakeRenderer("Sign");
    auto* m = r->gameObject()->AddComponent<MoveOffset>();
    m->_WaitTimeBeforeStart = 0.5f;
    m->_ShiftTime = 0.25f;
    m->_Offset = Vector2(0.75f, 0.0f);
    Run(0.5f);
    EXPECT_EQ(Mat(m).mainTextureOffset().x, 0.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(Mat(m).mainTextureOffset().x, 0.75f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Mat(m).mainTextureOffset().x, 2.25f) << "no wrap";
}

TEST_F(ScrollerTest, ArrowFlasherEnableSticksAndDisableResets) {
    engine::MeshRenderer* r = MakeRenderer("Arrow");
    r->gameObject()->SetActive(false);
    auto* a = r->gameObject()->AddComponent<ArrowFlasher>();
    a->_Renderer = r;
    // Equal limits and a probability of 1 take the chance out of the flashing, so the offset can
    // be checked.
    a->_MinTime = 0.1f;
    a->_MaxTime = 0.1f;
    a->_Probability = 1.0f;
    Wake(a);
    EXPECT_FALSE(a->enabled());
    a->Enable();
    // Frames of 0.125 s are longer than the flash time of 0.1 s.
    Run(0.5f, 0.125f);
    EXPECT_TRUE(a->enabled());
    EXPECT_EQ(Mat(a).mainTextureOffset(), Vector2(0.5f, 0));
    a->Disable();
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(Mat(a).mainTextureOffset(), Vector2(0, 0));
}

TEST_F(ScrollerTest, UVMoverMovesItsOwnMeshOnly) {
    auto shared = engine::Mesh::Quad();
    engine::MeshRenderer* r = MakeRenderer("Belt");
    r->gameObject()->AddComponent<engine::MeshFilter>()->SetSharedMesh(shared);
    auto* u = r->gameObject()->AddComponent<UVMoverC>();
    u->_SpeedUV = Vector2(0.0f, 2.0f);
    Run(0.5f);
    const auto own = r->GetComponent<engine::MeshFilter>()->mesh();
    EXPECT_NE(own, shared);
    // The difference is 2.0 * 0.5 = 1 only if the shared mesh stayed still; had both moved, it
    // would be 0.
    EXPECT_NEAR(own->uv()[0].y - shared->uv()[0].y, 1.0f, 1e-5f);
}

} // namespace
