// The research menu around a research building: which buttons it lists, the ring they are laid
// out on, their affordable and inactive looks as money changes, buying one, and the progress fill
// the building drives.
#include <cmath>
#include <string>

#include "effects/ScaleShake.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUIMenuTowerBrain.h"
#include "gui/GuiButtonBrainTower.h"
#include "tests/towers/TowersFixture.h"
#include "towers/TowerBrain.h"

using namespace towers_test;
using engine::Vector3;

namespace {

constexpr float kSize = 32.0f;

class ResearchMenuTest : public TowersTest {
protected:
    void SetUp() override {
        BuildStage({{}, 0.0f, 1000});
        gui->_GUICamera = MakeCamera("GUICamera", false);
        MakeCamera("StageCamera", true);
    }

    // Both cameras map world (x, y) to pixel (640 + x, 360 + y).
    engine::Camera* MakeCamera(const std::string& name, bool main) {
        engine::GameObject* go = world.CreateGameObject(name);
        if (main) go->SetTag(engine::Camera::kMainCameraTag);
        go->transform()->SetPosition(Vector3(0, 0, -100));
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 360.0f;
        cam->nearClipPlane = 1.0f;
        cam->farClipPlane = 601.0f;
        return cam;
    }

    // A research building at (bx, by) offering the towers named, each at the given price.
    void MakeBrain(float bx, float by, const std::vector<std::pair<std::string, float>>& offers) {
        engine::GameObject* go = world.CreateGameObject("TowerBrain");
        go->SetActive(false);
        go->transform()->SetPosition(Vector3(bx, by, -0.5f));
        brain = go->AddComponent<TowerBrain>();
        for (const auto& [tower, cost] : offers) {
            TowerBrain::ResearchData d;
            d._Tower = std::make_shared<engine::Template>(tower);
            d._ResearchCost = cost;
            brain->_AvailableTowers.push_back(d);
        }
        go->SetActive(true);
    }

    // The menu with one button per tower name (in child order), then InitMenu as the GUI root's
    // stage set-up runs it.
    void MakeMenu(const std::vector<std::string>& towers) {
        engine::GameObject* go = world.CreateGameObject("BrainMenu");
        go->SetActive(false);
        go->transform()->SetPosition(Vector3(0, 0, 10));
        menu = go->AddComponent<GUIMenuTowerBrain>();
        engine::GameObject* icon = world.CreateGameObject("Thinking", go->transform());
        menu->_ThinkingIcon = icon;
        for (const std::string& t : towers) {
            engine::GameObject* b = world.CreateGameObject("Btn" + t, go->transform());
            auto* quad = b->AddComponent<FastGUITextureC>();
            quad->UvStart = engine::Vector2(0.0f, 0.0f);
            quad->UvEnd = engine::Vector2(0.5f, 0.5f);
            quad->Wymiary = engine::Vector2(kSize, kSize);
            quad->Zaczepienie = FastGUITextureC::eZaczepienie::Center;
            b->AddComponent<engine::MeshRenderer>();
            engine::GameObject* off = world.CreateGameObject("Tower-off", b->transform());
            off->AddComponent<FastGUITextureC>()->Wymiary = engine::Vector2(kSize, kSize);
            off->AddComponent<engine::MeshRenderer>();
            world.CreateGameObject("Price", b->transform())->AddComponent<engine::TextMesh>();
            auto* pop = world.CreateGameObject("Pop", b->transform())->AddComponent<ScaleShake>();
            pop->m_fConstTimeHideShow = 0.05f;
            pop->m_fConstHeadShakeTime = 0.1f;
            auto* button = b->AddComponent<GuiButtonBrainTower>();
            button->AvailableTower = std::make_shared<engine::Template>(t);
            buttons.push_back(button);
        }
        go->SetActive(true);
        Step();
        menu->InitMenu();
    }

    // Position of a button relative to the menu centre.
    Vector3 Offset(int i) const {
        return buttons[static_cast<size_t>(i)]->transform()->position() - menu->IconsWorldPos();
    }
    void Rest() { Step(Frames(0.3f)); }
    float& Money() { return status->m_PrivateData.m_fCurrentMoney; }

    TowerBrain* brain = nullptr;
    GUIMenuTowerBrain* menu = nullptr;
    std::vector<GuiButtonBrainTower*> buttons;
};

bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-3f; }

TEST_F(ResearchMenuTest, WithoutABuildingEveryChildIsOff) {
    MakeMenu({"A", "B"});
    EXPECT_TRUE(menu->ActiveTowers().empty());
    for (int i = 0; i < menu->transform()->childCount(); ++i)
        EXPECT_FALSE(menu->transform()->GetChild(i)->gameObject()->activeSelf());
}

// The ring: one button above the centre; four above, left, below, right; after one of three is
// bought the other two sit above and below.
TEST_F(ResearchMenuTest, ButtonsRingTheBuilding) {
    MakeBrain(100, 50, {{"A", 10}, {"B", 10}, {"C", 10}, {"D", 10}});
    MakeMenu({"A", "B", "C", "D", "Other"});
    ASSERT_EQ(menu->ActiveTowers().size(), 4u) << "the building does not offer \"Other\"";
    EXPECT_NEAR(menu->IconsWorldPos().x, 100.0f, 1e-3f);
    EXPECT_NEAR(menu->IconsWorldPos().z, 10.0f, 1e-3f) << "the menu keeps its own depth";
    EXPECT_EQ(menu->GetButton("BtnC"), buttons[2]);
    EXPECT_EQ(menu->GetButton("BtnOther"), nullptr);
    EXPECT_EQ(menu->GetButton("nothing"), nullptr);

    menu->ShowMenu();
    EXPECT_TRUE(Near(Offset(0), Vector3(0, 48, 0)));
    EXPECT_TRUE(Near(Offset(1), Vector3(-48, 0, 0)));
    EXPECT_TRUE(Near(Offset(2), Vector3(0, -48, 0)));
    EXPECT_TRUE(Near(Offset(3), Vector3(48, 0, 0)));
    EXPECT_FALSE(buttons[4]->gameObject()->activeSelf());
    menu->HideMenu();
    Rest();

    buttons[0]->WasPressed(true);
    buttons[3]->WasPressed(true);
    menu->ShowMenu();
    EXPECT_FALSE(buttons[0]->gameObject()->activeSelf()) << "a bought button is not offered again";
    EXPECT_TRUE(Near(Offset(1), Vector3(0, 48, 0)));
    EXPECT_TRUE(Near(Offset(2), Vector3(0, -48, 0)));

    buttons[1]->WasPressed(true);
    menu->HideMenu();
    Rest();
    menu->ShowMenu();
    EXPECT_TRUE(Near(Offset(2), Vector3(0, 48, 0))) << "one offered button sits straight above";
}

// Prices, looks and buying: the exact price is affordable; money dropping below it switches the
// picture off and "Tower-off" on; taps during the pop-in, on a bought button or without the money
// do nothing.
TEST_F(ResearchMenuTest, AffordabilityAndBuying) {
    MakeBrain(0, 0, {{"A", 120.5f}, {"B", 500}});
    MakeMenu({"A", "B"});
    GuiButtonBrainTower* a = buttons[0];
    EXPECT_EQ(a->GOPrice()->GetComponent<engine::TextMesh>()->text(), "120") << "the fraction dropped";

    Money() = 120.5f;
    menu->ShowMenu();
    a->EvClick();
    EXPECT_FLOAT_EQ(Money(), 120.5f) << "a tap during the pop-in does nothing";
    Rest();
    EXPECT_TRUE(a->COMeshActive()->enabled());

    Money() = 100.0f;
    Step();
    EXPECT_FALSE(a->COMeshActive()->enabled());
    EXPECT_TRUE(a->GONotActive()->activeSelf());
    a->EvClick();
    EXPECT_FLOAT_EQ(Money(), 100.0f) << "not enough money";
    Money() = 120.5f;
    Step();
    EXPECT_TRUE(a->COMeshActive()->enabled());
    EXPECT_FALSE(a->GONotActive()->activeSelf());

    a->EvClick();
    EXPECT_FLOAT_EQ(Money(), 0.0f) << "the exact price is paid";
    EXPECT_TRUE(a->WasPressed());
    EXPECT_EQ(brain->LastPressedButton(), a);
    EXPECT_EQ(brain->GetTowerResearchData(a->AvailableTower), nullptr) << "researched";
    EXPECT_FALSE(menu->IsVisible()) << "buying closes the menu";
    Money() = 1000.0f;
    Rest();
    a->EvClick();
    EXPECT_FLOAT_EQ(Money(), 1000.0f) << "a bought button takes nothing more";
    EXPECT_TRUE(a->IsResearchIcon()) << "popped out, the building took it as its progress icon";

    menu->Restart();
    EXPECT_FALSE(a->WasPressed()) << "a restart offers it again";
}

// The research fill: with OffsetDelta 0.2, p = 0.5 shows the bottom 60 % of the picture at 60 % of
// the quad's height, anchored at its bottom-left corner.
TEST_F(ResearchMenuTest, ProgressFillGrowsFromTheBottom) {
    MakeBrain(0, 0, {{"A", 10}});
    MakeMenu({"A"});
    GuiButtonBrainTower* a = buttons[0];
    a->gameObject()->SetActive(true);
    a->InitAsResearchIcon();
    FastGUITextureC* quad = a->COFastGUI();
    EXPECT_EQ(quad->Zaczepienie, FastGUITextureC::eZaczepienie::LewyDolny);
    struct Row {
        float p, uvStartY, height;
    };
    for (const Row& r : {Row{0.0f, 0.4f, 0.2f * kSize}, Row{0.5f, 0.2f, 0.6f * kSize}, Row{1.0f, 0.0f, kSize}}) {
        a->SetIconVisible(r.p);
        EXPECT_NEAR(quad->UvStart.y, r.uvStartY, 1e-5f) << "p " << r.p;
        EXPECT_NEAR(quad->UvEnd.y, 0.5f, 1e-5f) << "the bottom edge stays";
        EXPECT_NEAR(quad->Wymiary.y, r.height, 1e-4f) << "p " << r.p;
    }
    a->InitAsTowerIcon();
    EXPECT_EQ(quad->Zaczepienie, FastGUITextureC::eZaczepienie::Center);
}

} // namespace
