// The in-stage GUI with the shipped content: "GUIpanel" loads the stage named by the routing,
// lifts the curtain and hands over; the camera flies in and reports the zoom-out end before the
// first wave; a bad stage name ends in the curtain's error state; the buy icons stand in their row.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "frontend/GUILoadingScreen2.h"
#include "gui/CameraStageEnter.h"
#include "gui/GUICamera.h"
#include "gui/GUITowerButton.h"
#include "gui/GameInput.h"
#include "gui/GameplayInput.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "support/GuiPanelStage.h"

namespace {

class StageGuiTest : public ::testing::Test {
protected:
    void Start(const std::string& stage) { m_stage.Load(stage); }
    void Step(int n = 1) { m_stage.Step(n); }
    GUILoadingScreen2* Curtain() { return GUILoadingScreen2::singleton(); }

    test_support::GuiPanelStage m_stage;
};

TEST_F(StageGuiTest, GuiPanelLoadsTheStageLiftsTheCurtainAndTheCameraFliesIn) {
    std::vector<std::string> order;
    GameStatus::EventCameraZoomOutEnded += engine::Callback<>::Bind(&order, [&] { order.push_back("zoom-out end"); });
    GameStatus::EventWaveActivated += engine::Callback<Wave*>::Bind(&m_stage, [&](Wave*) { order.push_back("wave"); });
    Start("Stage1.1");
    Step();
    ASSERT_TRUE(GUICamera::instance);
    EXPECT_TRUE(GUICamera::instance->LoadingStage());
    EXPECT_FLOAT_EQ(Curtain()->LoadingProgress(), 0.2f + 0.05f) << "0.2 when the load starts, 0.05 a frame after";
    EXPECT_EQ(Curtain()->State(), GUILoadingScreen2::EState::VISIBLE);
    EXPECT_FALSE(Level::instance) << "the stage loads over a few frames";
    float progress = 0.0f;
    for (int i = 0; i < 10 && !GUICamera::instance->SetUpDone(); ++i) {
        EXPECT_LT(Curtain()->LoadingProgress(), 1.0f);
        progress = Curtain()->LoadingProgress();
        Step();
    }
    ASSERT_TRUE(Level::instance) << "loaded additively";
    EXPECT_GT(progress, 0.2f);
    ASSERT_TRUE(GUICamera::instance->SetUpDone());
    EXPECT_FLOAT_EQ(Curtain()->LoadingProgress(), 1.0f);
    EXPECT_EQ(Curtain()->State(), GUILoadingScreen2::EState::FADE_OUT);
    EXPECT_EQ(Level::instance->StageState(), Level::FADE_IN);
    EXPECT_EQ(GUICamera::instance->GetActiveTowers().size(), 3u) << "one icon per tower the stage offers";
    const engine::GameObject* count = m_stage.world().Find("HUD/WaveCounter/Number");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<engine::TextMesh>()->text(), std::to_string(WaveManager::instance->NumWaves()))
        << "the waves-left count knows the stage's number before the fly-in";
    EXPECT_EQ(PlayerPrefsWrapper::GetStringSecure("LoadingStageName", "unset"), "") << "the stage took its name";

    // The curtain: a picture fade of 0.5 s, then 1 s; then normal play and the fly-in with taps locked.
    Step(80);
    EXPECT_EQ(Curtain()->State(), GUILoadingScreen2::EState::FADE_OUT);
    Step(12);
    EXPECT_EQ(Curtain()->State(), GUILoadingScreen2::EState::HIDDEN);
    EXPECT_EQ(Level::instance->StageState(), Level::MODE_NORMAL);
    ASSERT_TRUE(GameplayInput::instance);
    EXPECT_TRUE(GameplayInput::instance->MouseInputLocked()) << "the camera flies";
    const CameraStageEnter* fly = engine::Camera::main()->GetComponent<CameraStageEnter>();
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(fly->Flying());
    EXPECT_TRUE(order.empty());
    Step(125);
    EXPECT_FALSE(fly->Flying());
    EXPECT_FALSE(GameplayInput::instance->MouseInputLocked());
    EXPECT_EQ(order, (std::vector<std::string>{"zoom-out end", "wave"})) << "the zoom-out end comes first";
    EXPECT_EQ(engine::Camera::main()->transform()->position(), fly->_MoveTo);
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, fly->_EndFov);
}

// On a screen narrower than 16:9 the stage shows in a centred 16:9 strip, the HUD's pieces stand
// over the field where they stand at 16:9 (the buy icons clear of the roads), and its top row is
// glued to the screen's top edge: in the band above the strip where the band is tall enough.
TEST_F(StageGuiTest, ANarrowScreenShowsTheWholeFieldInACentredStripWithTheHudInItsPlaces) {
    struct Case {
        int width, height;
        engine::Rect strip; // in pixels
    };
    const Case cases[] = {
        {1280, 720, engine::Rect(0, 0, 1280, 720)},    // the stage's own shape (first: the reference)
        {1024, 768, engine::Rect(0, 96, 1024, 576)},   // 4:3: bands above and below
        {1920, 1200, engine::Rect(0, 60, 1920, 1080)}, // 16:10
        {2560, 1080, engine::Rect(0, 0, 2560, 1080)},  // wider: the whole screen, nothing cut off the sides
    };
    std::vector<engine::Vector3> reference; // the buy icons' corners on the 16:9 strip, in strip units
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetResolution(c.width, c.height);
        Start("Stage1.1");
        Step(10);
        ASSERT_TRUE(Level::instance);
        const engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        const engine::Rect r = cam->pixelRect();
        EXPECT_NEAR(r.x, c.strip.x, 1e-3f);
        EXPECT_NEAR(r.y, c.strip.y, 1e-3f);
        EXPECT_NEAR(r.width, c.strip.width, 1e-3f);
        EXPECT_NEAR(r.height, c.strip.height, 1e-3f);
        EXPECT_NEAR(cam->aspect(), std::max(16.0f / 9.0f, static_cast<float>(c.width) / c.height), 1e-4f);

        ASSERT_TRUE(GUICamera::instance && GUICamera::instance->SetUpDone());
        const engine::Camera* gui = GUICamera::instance->COGUICamera();
        ASSERT_NE(gui, nullptr);
        // Screen pixels of the world box's corners.
        const auto onScreen = [&](const engine::Bounds& b) {
            return std::make_pair(gui->WorldToScreenPoint(b.min()), gui->WorldToScreenPoint(b.max()));
        };
        const float h = static_cast<float>(c.height);
        for (const char* path : {"HUD/ButtonFastForward", "HUD/WaveCounter", "HUD/ButtonNextWave", "HUD/ButtonPause"}) {
            SCOPED_TRACE(path);
            const engine::GameObject* go = m_stage.world().Find(path);
            ASSERT_NE(go, nullptr);
            const auto [lo, hi] = onScreen(go->GetComponent<engine::Renderer>()->bounds());
            EXPECT_LE(hi.y, h + 0.5f);
            EXPECT_GE(hi.y, h - 0.05f * h) << "the top row hangs from the screen's top edge";
            if (c.strip.y >= hi.y - lo.y) {
                EXPECT_GE(lo.y, c.strip.y + c.strip.height - 0.5f) << "in the band above the stage, where it fits";
            }
        }
        if (static_cast<float>(c.width) / h > 16.0f / 9.0f + 1e-3f) continue; // wider: the row keeps to the right edge
        std::vector<engine::Vector3> corners;
        for (const GUITowerButton* icon : GUICamera::instance->GetActiveTowers()) {
            const auto [lo, hi] =
                onScreen(icon->transform()->Find("Active")->GetComponent<engine::Renderer>()->bounds());
            for (const engine::Vector3& p : {lo, hi})
                corners.emplace_back((p.x - c.strip.x) / c.strip.width, (p.y - c.strip.y) / c.strip.height, 0.0f);
        }
        ASSERT_EQ(corners.size(), 6u);
        if (reference.empty()) reference = corners;
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_NEAR(corners[i].x, reference[i].x, 1e-3f) << "corner " << i;
            EXPECT_NEAR(corners[i].y, reference[i].y, 1e-3f) << "corner " << i;
        }
    }
}

// Coins, gems and items land on the gem ring; the money figure in its middle stays readable above
// them (its shadow just under it) and under the boss's health bar and the power-ups' effects.
TEST_F(StageGuiTest, TheMoneyFigureDrawsAboveWhatLandsOnTheRing) {
    Start("Stage1.1");
    Step(10);
    const engine::GameObject* money = m_stage.world().Find("Ground/GemsPool/MoneyText");
    ASSERT_NE(money, nullptr);
    const auto* text = money->GetComponent<engine::TextMesh>();
    const engine::Transform* shadow = money->transform()->Find("Shadow");
    ASSERT_TRUE(text && shadow);
    const int queue = text->drawMaterial()->renderQueue();
    for (const char* below : {"SpriteAtlas", "DecoCloud"})
        EXPECT_GT(queue, engine::Material::Load(below)->renderQueue()) << below;
    for (const char* above : {"BossHealthBar", "PowerUpFx"})
        EXPECT_LT(queue, engine::Material::Load(above)->renderQueue()) << above;
    EXPECT_EQ(shadow->GetComponent<engine::TextMesh>()->drawMaterialPointer(), text->drawMaterialPointer());
    EXPECT_EQ(text->drawMaterial()->mainTexture(), text->font()->material()->mainTexture()) << "the font's own glyphs";
}

TEST_F(StageGuiTest, ABadStageNameReachesTheCurtainsErrorState) {
    for (const char* name : {"NoSuchStage", ""}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        engine::LogCapture capture;
        Start(name);
        Step(10);
        EXPECT_EQ(Curtain()->State(), GUILoadingScreen2::EState::ERROR);
        EXPECT_GE(capture.Errors(), 1);
        EXPECT_TRUE(capture.Contains("GUIpanel: "));
        EXPECT_FALSE(Level::instance);
    }
}

TEST_F(StageGuiTest, TheBuyIconsStandRightAlignedAndFillWithTheMoney) {
    Start("Stage1.1");
    Step(10);
    ASSERT_TRUE(GUICamera::instance && GUICamera::instance->SetUpDone());
    const std::vector<GUITowerButton*> icons = GUICamera::instance->GetActiveTowers();
    ASSERT_EQ(icons.size(), 3u);
    const float right = GUICamera::instance->RTWordToScreenPos().x;
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(icons[static_cast<size_t>(i)]->transform()->position().x, right - 150.0f + 50.0f * i - 10.0f);
    EXPECT_EQ(icons[0]->TowerName(), "Tower Red") << "in the stage's order";

    // The money of a new stage buys the cheaper towers: their fill reaches 1, the dearer one's not.
    GameStatus* status = GameStatus::instance.Get();
    ASSERT_NE(status, nullptr);
    const int price = icons[2]->TowerValue();
    ASSERT_GT(price, 0);
    status->SetCurrentMoney(static_cast<float>(price - 1));
    Step(120);
    EXPECT_LT(icons[2]->Percent(), 1.0f);
    EXPECT_LE(icons[2]->Percent(), 0.99f);
    status->SetCurrentMoney(static_cast<float>(price));
    Step(120);
    EXPECT_FLOAT_EQ(icons[2]->Percent(), 1.0f) << "money equal to the price affords it";
}

} // namespace
