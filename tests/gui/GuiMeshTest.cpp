// The GUI quads, the quad fader and the GUI animator.
#include "GuiFixture.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "gui/FastGUIFadeInOut.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUICtrlAnim.h"
#include "gui/GUIQuad.h"

using namespace gui_test;
using engine::Vector2;
using engine::Vector3;
using Anchor = FastGUITextureC::eZaczepienie;

namespace {

// Meshes are read straight from the components once they wake or are rebuilt, so the quad tests
// need hardly any frames; the fader and animator tests further down count frames of 1/60 s instead
// and read alpha or scale at chosen moments.
class GuiMeshTest : public GuiTest {
protected:
    // Fields are set while the object is inactive, because waking builds the mesh from them;
    // callers read the mesh without stepping. The default UVs cover the whole picture.
    FastGUITextureC* Quad(Anchor anchor, Vector2 pos, Vector2 size, Vector2 uvStart = {0, 0}, Vector2 uvEnd = {1, 1}) {
        engine::GameObject* go = world.CreateGameObject("Quad");
        go->SetActive(false);
        auto* q = go->AddComponent<FastGUITextureC>();
        q->Zaczepienie = anchor;
        q->Pozycja = pos;
        q->Wymiary = size;
        q->UvStart = uvStart;
        q->UvEnd = uvEnd;
        go->SetActive(true);
        return q;
    }
};

TEST_F(GuiMeshTest, TheAnchorNamesWhichPointOfTheQuadSitsAtThePosition) {
    struct Row {
        Anchor anchor;
        float xMin, xMax, yMin, yMax;
    };
    // Position (10, 20) and size 100 x 40 throughout. With LewyGorny the top-left corner sits
    // there, so x runs 10 to 110 and y down from 20 to -20; with PrawyDolny the bottom-right
    // corner does, giving -90 to 10 and 20 to 60. Center takes half the size each way: 10 ± 50 and
    // 20 ± 20.
    const Row rows[] = {
        {Anchor::LewyGorny, 10, 110, -20, 20}, {Anchor::PrawyGorny, -90, 10, -20, 20},
        {Anchor::LewyDolny, 10, 110, 20, 60},  {Anchor::PrawyDolny, -90, 10, 20, 60},
        {Anchor::Center, -40, 60, 0, 40},
    };
    for (const Row& r : rows) {
        FastGUITextureC* q = Quad(r.anchor, {10, 20}, {100, 40});
        const engine::Bounds b = q->mesh()->bounds();
        EXPECT_FLOAT_EQ(b.min().x, r.xMin) << static_cast<int>(r.anchor);
        EXPECT_FLOAT_EQ(b.max().x, r.xMax) << static_cast<int>(r.anchor);
        EXPECT_FLOAT_EQ(b.min().y, r.yMin) << static_cast<int>(r.anchor);
        EXPECT_FLOAT_EQ(b.max().y, r.yMax) << static_cast<int>(r.anchor);
        // Vertices run top-left, top-right, bottom-right, bottom-left, so the two triangles share
        // the diagonal from 1 to 3.
        EXPECT_EQ(q->mesh()->triangles(), (std::vector<uint32_t>{0, 1, 3, 1, 2, 3}));
        // The filter must hold the same mesh object, not a copy, or later colour updates would not
        // reach what is drawn.
        EXPECT_EQ(q->GetComponent<engine::MeshFilter>()->sharedMesh(), q->mesh());
    }
    // A Centre-anchored 100 x 40 quad at the origin spans -50..50 and -20..20.
    const engine::Bounds c = Quad(Anchor::Center, {0, 0}, {100, 40})->mesh()->bounds();
    EXPECT_EQ(c.min(), Vector3(-50, -20, 0));
    EXPECT_EQ(c.max(), Vector3(50, 20, 0));
}

TEST_F(GuiMeshTest, PictureRectanglesAreTopDownAndFlippedIntoTextureSpace) {
    FastGUITextureC* whole = Quad(Anchor::LewyGorny, {0, 0}, {10, 10});
    EXPECT_EQ(whole->UVs()[0], Vector2(0, 1)) << "the top-left vertex shows the picture's top-left";
    EXPECT_EQ(whole->UVs()[2], Vector2(1, 0));
    // Only v is flipped, as 1 - y: the cell's top 0.5 stays 0.5 and its bottom 0.75 becomes 0.25,
    // so the first two vertices have the larger v.
    FastGUITextureC* cell = Quad(Anchor::LewyGorny, {0, 0}, {10, 10}, {0.25f, 0.5f}, {0.5f, 0.75f});
    EXPECT_EQ(cell->mesh()->uv(), (std::vector<Vector2>{{0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.25f}, {0.25f, 0.25f}}));
}

TEST_F(GuiMeshTest, AColourChangeTouchesOnlyTheColoursAndIsClampedInTheMesh) {
    FastGUITextureC* q = Quad(Anchor::Center, {0, 0}, {100, 40});
    // Held by value, so the comparison below is with the mesh as it was before the colour changed.
    const auto vertices = q->mesh()->vertices();
    const auto uvs = q->mesh()->uv();
    EXPECT_TRUE(q->UpdateColor(engine::Color(1.0f, 0.5f, 0.0f, 0.25f)));
    EXPECT_EQ(q->mesh()->vertices(), vertices);
    EXPECT_EQ(q->mesh()->uv(), uvs);
    for (const engine::Color& c : q->mesh()->colors()) EXPECT_EQ(c, engine::Color(1.0f, 0.5f, 0.0f, 0.25f));

    q->UpdateColor(engine::Color(1.5f, -0.5f, 0.5f, 2.0f));
    EXPECT_FLOAT_EQ(q->CurrentColor().r, 1.5f) << "kept as given";
    EXPECT_EQ(q->mesh()->colors()[3], engine::Color(1.0f, 0.0f, 0.5f, 1.0f)) << "uploaded clamped";

    // A caller that rebuilds a tinted quad has to apply its colour again.
    q->Build();
    EXPECT_EQ(q->mesh()->colors()[0], engine::Color::White()) << "a rebuild resets the colour";
}

TEST_F(GuiMeshTest, GuiQuadBuildsOnlyWhenAsked) {
    engine::GameObject* go = world.CreateGameObject("Plain");
    auto* q = go->AddComponent<GUIQuad>();
    Step();
    // Unlike FastGUITextureC, waking and a frame leave it without a mesh; Build() has to be called
    // after the fields are set.
    EXPECT_EQ(q->mesh(), nullptr);
    q->Wymiary = {20, 10};
    q->Zaczepienie = GUIQuad::eZaczepienie::Center;
    q->Build();
    EXPECT_EQ(q->mesh()->bounds().min(), Vector3(-10, -5, 0));
    EXPECT_TRUE(q->mesh()->colors().empty());
}

class FaderTest : public GuiMeshTest {
protected:
    // Quad() returns an object already awake, so it is switched off again to let the fader wake
    // with its 0.5 s fade time and a quad beside it.
    FastGUIFadeInOut* Fader() {
        FastGUITextureC* q = Quad(Anchor::Center, {0, 0}, {10, 10});
        q->gameObject()->SetActive(false);
        auto* f = q->gameObject()->AddComponent<FastGUIFadeInOut>();
        f->_FadeInOutTime = 0.5f;
        q->gameObject()->SetActive(true);
        return f;
    }
    static float Alpha(const FastGUIFadeInOut* f) { return f->GetComponent<FastGUITextureC>()->mesh()->colors()[0].a; }
};

TEST_F(FaderTest, AFadeInHalfWayThroughAFadeOutContinuesFromThePresentAlpha) {
    FastGUIFadeInOut* f = Fader();
    f->Visible(false);
    // 15 frames are 0.25 s, half of the 0.5 s fade, so alpha falls from 1 to 0.5. Six frames back
    // add 0.1 / 0.5 = 0.2, giving 0.7; a fade that restarted from 0 would show 0.2. The tolerance
    // of 0.02 is less than one frame's change of about 0.033.
    Step(15);
    EXPECT_NEAR(Alpha(f), 0.5f, 0.02f);
    f->Visible(true);
    Step(6);
    EXPECT_NEAR(Alpha(f), 0.7f, 0.02f);
    Step(30);
    EXPECT_EQ(f->State(), FastGUIFadeInOut::EObjState::ACTIVE);
    EXPECT_FLOAT_EQ(Alpha(f), 1.0f);
}

TEST_F(FaderTest, TheEndOfAFadeOutRunsItsAction) {
    FastGUIFadeInOut* f = Fader();
    f->_FadeOutAction = FastGUIFadeInOut::EFadeOutAction::ACTIVE_FALSE;
    f->StartFadeOut();
    // The fade takes 30 frames; the extra one keeps rounding in the summed frame times from
    // leaving it unfinished.
    Step(31);
    EXPECT_EQ(f->State(), FastGUIFadeInOut::EObjState::HIDE);
    EXPECT_FALSE(f->gameObject()->activeSelf());
    // Asked of an object that the fade out has just switched off, the delay must still run down.
    // After 30 frames, 0.5 s, it is waiting at alpha 0; after 61 it is just past 1 s and fading
    // in.
    f->StartDelayFadeIn(1.0f);
    Step(30);
    EXPECT_EQ(f->State(), FastGUIFadeInOut::EObjState::DELAY_ACTION);
    EXPECT_FLOAT_EQ(Alpha(f), 0.0f);
    Step(31);
    EXPECT_EQ(f->State(), FastGUIFadeInOut::EObjState::FADE_IN);
}

TEST_F(FaderTest, AFaderWithoutAQuadLogsOnceAndSwitchesOff) {
    engine::LogCapture capture;
    engine::GameObject* go = world.CreateGameObject("Bare");
    auto* f = go->AddComponent<FastGUIFadeInOut>();
    // Two requests and three frames all meet the missing quad, yet only one error may be logged.
    f->StartFadeIn();
    f->Visible(false);
    Step(3);
    EXPECT_EQ(capture.Errors(), 1);
    EXPECT_FALSE(f->enabled());
}

class AnimTest : public GuiTest {
protected:
    // The animator gets its type, end action and delay before it wakes, and a quad mesh whose
    // colours a fade can write. The frame is stepped while the object is inactive, so it uses up
    // none of the animation.
    GUICtrlAnim* Anim(GUICtrlAnim::AnimType type, GUICtrlAnim::FinishedAction end, float delay = 0.0f) {
        engine::GameObject* go = world.CreateGameObject("Anim");
        go->SetActive(false);
        go->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Quad());
        auto* a = go->AddComponent<GUICtrlAnim>();
        a->Type = type;
        a->EndType = end;
        a->Delay = delay;
        Step(); // start the clock past 0
        go->SetActive(true);
        return a;
    }
};

TEST_F(AnimTest, APopUpOvershootsThenSettlesAtItsSize) {
    GUICtrlAnim* a = Anim(GUICtrlAnim::AnimType::Popup, GUICtrlAnim::FinishedAction::Nothing);
    float peak = 0.0f;
    int ended = 0;
    a->EventEndShowing += engine::Callback<GUICtrlAnim*>::Bind(&ended, [&](GUICtrlAnim*) { ++ended; });
    // 40 frames are about 0.67 s, long enough to finish. The peak is sampled once a frame and can
    // miss the true top slightly, hence the tolerance; the end event must not repeat in the frames
    // after the finish.
    for (int i = 0; i < 40; ++i) {
        Step();
        peak = std::max(peak, a->transform()->localScale().x);
    }
    EXPECT_NEAR(peak, 1.298f, 0.01f);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(a->IsAnimating());
}

TEST_F(AnimTest, ALoopingPopUpPlaysBackAndForthWithoutOvershoot) {
    GUICtrlAnim* a = Anim(GUICtrlAnim::AnimType::Popup, GUICtrlAnim::FinishedAction::Loop);
    float peak = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Step();
        peak = std::max(peak, a->transform()->localScale().x);
    }
    // Two seconds of looping have to come close to full size without passing it, where the single
    // pop-up peaks near 1.298.
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.95f);
    EXPECT_TRUE(a->IsAnimating());
}

TEST_F(AnimTest, ADelayHoldsTheFirstPose) {
    GUICtrlAnim* a = Anim(GUICtrlAnim::AnimType::FadeIn, GUICtrlAnim::FinishedAction::Disable, 1.0f);
    const auto& mesh = a->GetComponent<engine::MeshFilter>()->mesh();
    // The 1 s delay is 60 frames. At 55 alpha is still the starting 0, at 65 the fade has begun,
    // and at 125 it is complete and the component has switched itself off.
    Step(55);
    EXPECT_FLOAT_EQ(mesh->colors()[0].a, 0.0f);
    Step(10);
    EXPECT_GT(mesh->colors()[0].a, 0.0f);
    Step(60);
    EXPECT_FLOAT_EQ(mesh->colors()[0].a, 1.0f);
    EXPECT_FALSE(a->enabled()) << "Disable at the end";
}

TEST_F(AnimTest, AFadeWithNothingToFadeLogsOnceAndSwitchesOff) {
    engine::LogCapture capture;
    engine::GameObject* go = world.CreateGameObject("Nothing");
    auto* a = go->AddComponent<GUICtrlAnim>();
    Step(5);
    EXPECT_EQ(capture.Errors(), 1);
    // The message starts with the object's name, so the faulty object can be found in a scene.
    EXPECT_TRUE(capture.Contains("Nothing(GUICtrlAnim) nie zawiera komponentu"));
    EXPECT_FALSE(a->enabled());
}

} // namespace
