// The wave counters, the colour tools and the edge glue.
#include "GuiFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "gui/FastGUITextureC.h"
#include "gui/IconGlue.h"
#include "gui/SOColor.h"
#include "gui/TextMeshColorSetup.h"
#include "gui/TextMeshExtension.h"
#include "gui/TextWavesNum.h"
#include "gui/TextWavesNumEndless.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"

using namespace gui_test;

namespace {

// Tests small helpers that write or place GUI elements: the two wave counters, the text colour
// tools and the glue that sets an icon at a screen edge. For the counters, Waves builds a manager
// with idle waves and Counter attaches a counter to a text; the tests then set the number of
// activated waves and raise the wave events themselves. The manager has to exist before the
// counter, whose first text already depends on the number of waves. The colour and glue tests
// build their objects directly and check them right after activation.
class TextToolsTest : public GuiTest {
protected:
    // A wave manager over `n` waves that never run (their objects stay inactive).
    WaveManager* Waves(int n) {
        engine::GameObject* go = world.CreateGameObject("Waves");
        // The manager stays inactive until its waves are attached, so it starts up with the full
        // set.
        go->SetActive(false);
        auto* wm = go->AddComponent<WaveManager>();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* w = world.CreateGameObject("Wave" + std::to_string(i), go->transform());
            w->SetActive(false);
            w->AddComponent<Wave>();
        }
        go->SetActive(true);
        return wm;
    }
    template <class T>
    engine::TextMesh* Counter() {
        engine::GameObject* go = world.CreateGameObject("Counter");
        auto* text = go->AddComponent<engine::TextMesh>();
        go->AddComponent<T>()->_TextNumWaves = text;
        // The text reference is assigned after the counter is added, so a frame is needed before
        // the first number is written.
        Step();
        return text;
    }
};

TEST_F(TextToolsTest, TheWaveCounterCountsTheWavesStillToCome) {
    WaveManager* wm = Waves(10);
    engine::TextMesh* text = Counter<TextWavesNum>();
    EXPECT_EQ(text->text(), "10");
    // The count is set before the event is raised, because the counter writes its text during the
    // event; no frame passes before the check. With 10 waves and 1 activated it shows 10 - 1 = 9.
    wm->SetNumActivated(1);
    Wave::EventWaveStartedEmiting.Invoke(wm->GetWave(0));
    EXPECT_EQ(text->text(), "9");
    wm->SetNumActivated(10);
    Wave::EventWaveStartedEmiting.Invoke(wm->GetWave(9));
    // With 10 of 10 activated nothing is left, and the text becomes " !" with a leading space
    // instead of "0".
    EXPECT_EQ(text->text(), " !");
    Level::EventGameRestart.Invoke();
    EXPECT_EQ(text->text(), "10");
    world.Destroy(text->gameObject());
    Step();
    Wave::EventWaveStartedEmiting.Invoke(wm->GetWave(0)); // unsubscribed: no call into a freed text
}

TEST_F(TextToolsTest, TheEndlessCounterCountsUp) {
    WaveManager* wm = Waves(3);
    engine::TextMesh* text = Counter<TextWavesNumEndless>();
    EXPECT_EQ(text->text(), "0");
    // This counter shows the activated number itself and listens to a different event, the one for
    // waves entering. At 3 of 3 it switches to the same " !" mark as the other counter.
    wm->SetNumActivated(2);
    GameStatus::EventWaveStartedEntering.Invoke(wm->GetWave(1));
    EXPECT_EQ(text->text(), "2");
    wm->SetNumActivated(3);
    GameStatus::EventWaveStartedEntering.Invoke(wm->GetWave(2));
    EXPECT_EQ(text->text(), " !");
}

TEST_F(TextToolsTest, ColoursKeepTheTextsAlphaWhereTheyShould) {
    engine::GameObject* go = world.CreateGameObject("Text");
    auto* text = go->AddComponent<engine::TextMesh>();
    text->SetColor(engine::Color(1, 1, 1, 0.5f));
    // Red, green and blue come from the argument, but its alpha of 1 is dropped and the text's 0.5
    // stays.
    TextMeshExtension::SetColorKeepAlpha(*text, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(text->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    TextMeshExtension::SetMaterialAlphaKeepColor(*text, 0.25f);
    EXPECT_FLOAT_EQ(TextMeshExtension::GetMaterialColor(*text).a, 0.25f);

    // A preset from content.
    std::string error;
    auto gold = SOColor::LoadAsset("GuiGold", error);
    ASSERT_TRUE(gold) << error;
    engine::GameObject* labelled = world.CreateGameObject("Label");
    labelled->SetActive(false);
    auto* label = labelled->AddComponent<engine::TextMesh>();
    // The label has its own alpha of 0.75 before activation. The setup applies the preset as the
    // object becomes active, without a frame in between, and must keep that alpha.
    label->SetColor(engine::Color(0, 0, 0, 0.75f));
    labelled->AddComponent<TextMeshColorSetup>()->_Color = gold;
    labelled->SetActive(true);
    EXPECT_EQ(label->color(), engine::Color(gold->_Color.r, gold->_Color.g, gold->_Color.b, 0.75f));

    engine::LogCapture capture;
    // This object has neither a text nor a preset. It is active from the start, so the message is
    // logged as soon as the component is added.
    world.CreateGameObject("Bare")->AddComponent<TextMeshColorSetup>();
    EXPECT_TRUE(capture.Contains("Object Bare -> TextMeshColorSetup: Missing Values!"));
    // A name that leads out of the preset folder loads nothing.
    EXPECT_FALSE(SOColor::LoadAsset("../settings", error));
}

TEST_F(TextToolsTest, IconGlueSetsAnEdgeOffTheScreenEdge) {
    // A camera of one unit a pixel, then one of two pixels a unit: an offset in pixels lands at
    // half the units on the second, an offset in GUI units at the same units on both.
    struct Row {
        float orthoSize;
        bool inUnits;
        float top, left;
    };
    // The camera shows 720 pixels in height. At size 360 that is one unit a pixel, with the edges
    // at y = 360 and x = -640. At size 180 a pixel is half a unit, so the offset (20, -10) becomes
    // 10 and -5 units, unless it is given in GUI units.
    const Row rows[] = {{360.0f, false, 360.0f - 10.0f, -640.0f + 20.0f},
                        {180.0f, false, 180.0f - 5.0f, -320.0f + 10.0f},
                        {180.0f, true, 180.0f - 10.0f, -320.0f + 20.0f}};
    engine::Camera* cam = GuiCamera();
    for (const Row& r : rows) {
        cam->orthographicSize = r.orthoSize;
        engine::GameObject* go = world.CreateGameObject("Icon");
        go->SetActive(false);
        auto* quad = go->AddComponent<FastGUITextureC>();
        quad->Zaczepienie = FastGUITextureC::eZaczepienie::Center;
        quad->Wymiary = {100, 50};
        go->AddComponent<engine::MeshRenderer>();
        auto* glue = go->AddComponent<IconGlue>();
        glue->GUICamera = cam;
        glue->Vertical = IconGlue::eLepyVertical::Gora;
        glue->Horizontal = IconGlue::eLepyHorizontal::Lewo;
        glue->_Offset = {20, -10};
        glue->_OffsetInGuiUnits = r.inUnits;
        go->SetActive(true);
        // The glue moves the quad's edge, not its centre: in the first row the 100 by 50 quad has
        // its top at 350 and its left side at -620, which puts its centre at (-570, 325).
        const engine::Bounds b = go->GetComponent<engine::MeshRenderer>()->bounds();
        EXPECT_NEAR(b.max().y, r.top, 0.01f) << r.orthoSize << " " << r.inUnits;
        EXPECT_NEAR(b.min().x, r.left, 0.01f) << r.orthoSize << " " << r.inUnits;
        // The glue places the icon once on activation and then disables itself, so it would not
        // follow a later change of the camera size.
        EXPECT_FALSE(glue->enabled());
    }
}

} // namespace
