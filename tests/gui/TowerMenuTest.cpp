// The tower menu over a real tower: where it opens beside the tower and how it flips at the
// screen's edges, what the upgrade button shows as money and levels change, buying through it,
// selling by holding, and closing on a tap elsewhere, on pause and when the tower goes away.
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "effects/ScaleShake.h"
#include "gui/DialogScaleInOut.h"
#include "gui/GUIButtonUpgrade.h"
#include "gui/GUIIconUpgrade.h"
#include "gui/GuiButtonSell.h"
#include "gui/ProgressRing.h"
#include "tests/towers/TowersFixture.h"

using namespace towers_test;
using engine::Vector3;

namespace {

constexpr float kShowTime = 0.1f;

class TowerMenuTest : public TowersTest {
protected:
    void SetUp() override {
        world.AddSystem(&input);
        BuildStage({{Vector3(0, 0, 0), Vector3(100, 0, 0)}, 0.0f, 1000});
        stageCam = MakeCamera("StageCamera", true);
        gui->_GUICamera = MakeCamera("GUICamera", false);
        BuildMenu();
        Step();
        tower = Place("TowerTestRed", Place(0));
        ASSERT_TRUE(tower);
        ASSERT_GT(FramesUntil([&] { return tower->IsActive(); }, Frames(10.0f)), 0);
    }
    void TearDown() override { world.RemoveSystem(&input); }

    // Both cameras map world (x, y) to pixel (640 + x, 360 + y) of the 1280 x 720 screen.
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

    engine::MeshRenderer* Picture(engine::Transform* parent, const std::string& name) {
        engine::GameObject* go = world.CreateGameObject(name, parent);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Quad());
        return go->AddComponent<engine::MeshRenderer>();
    }
    ProgressRing* Ring(engine::Transform* parent) {
        engine::MeshRenderer* r = Picture(parent, "Ring");
        return r->gameObject()->AddComponent<ProgressRing>();
    }
    engine::GameObject* Text(engine::Transform* parent) {
        engine::GameObject* go = world.CreateGameObject("Price", parent);
        go->AddComponent<engine::TextMesh>();
        return go;
    }

    // The menu as the GUI scene lays it out: 80 x 50 pixels, buttons 10 pixels beside the tower.
    void BuildMenu() {
        engine::GameObject* root = world.CreateGameObject("TowerMenu");
        root->SetActive(false);
        menuReal = root->AddComponent<GUIMenuTowerSelect>();
        menuReal->_TowerMenuSize = engine::Vector2(80, 50);
        menuReal->_TowerOffset = engine::Vector2(10, 10);

        engine::GameObject* ub = world.CreateGameObject("BtnUpgrade", root->transform());
        upgrade = ub->AddComponent<GUIButtonUpgrade>();
        auto* ut = ub->AddComponent<DialogScaleInOut>();
        ut->_FadeInOutTime = kShowTime;
        ut->_HideOnAwake = false; // the button hides itself when it starts
        upgrade->_ScaleShake = ut;
        upgrade->_MeshObjActive = Picture(ub->transform(), "Active");
        upgrade->_MeshObjNotActive = Picture(ub->transform(), "NotActive");
        upgrade->_MeshUpgradeProgress = Picture(ub->transform(), "RingBack");
        upgrade->_ProgressRing = Ring(ub->transform());
        upgrade->_TextUpgradePrice = Text(ub->transform());
        upgrade->_IconUpgrade = std::make_shared<engine::Template>("TowerTestIconUpgrade");

        engine::GameObject* sb = world.CreateGameObject("BtnSell", root->transform());
        sb->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Quad());
        sb->AddComponent<engine::MeshRenderer>();
        sell = sb->AddComponent<GuiButtonSell>();
        auto* st = sb->AddComponent<DialogScaleInOut>();
        st->_FadeInOutTime = kShowTime;
        st->_HideOnAwake = false;
        sell->_ScaleShake = st;
        sell->_MeshUpgradeProgress = Picture(sb->transform(), "RingBack");
        sell->_ProgressRing = Ring(sb->transform());
        sell->_TextSellPrice = Text(sb->transform());

        menuReal->_BtnUpgrade = upgrade;
        menuReal->_BtnSell = sell;
        root->SetActive(true);
    }

    // Opens the menu over the tower (its tap) and lets both buttons grow.
    void Open() {
        tower->OnClick();
        Step(Frames(kShowTime) + 2);
    }
    float& Money() { return status->m_PrivateData.m_fCurrentMoney; }
    bool On(const engine::Handle<engine::MeshRenderer>& r) const { return r.Get() && r->enabled(); }
    std::string UpgradeText() const { return upgrade->PriceText()->text(); }

public:
    engine::InputSystem input;
    engine::Camera* stageCam = nullptr;
    GUIMenuTowerSelect* menuReal = nullptr;
    GUIButtonUpgrade* upgrade = nullptr;
    GuiButtonSell* sell = nullptr;
    Tower* tower = nullptr;
};

// The table of placements: a tower's screen point against the screen's edges.
TEST_F(TowerMenuTest, OpensBesideTheTowerAndFlipsAtTheEdges) {
    struct Row {
        float px, py; // the tower's screen pixel
        Vector3 up, sell;
        const char* what;
    };
    // W = 80, H = 50 at scale 1 (the screen is 1280 wide); half size (40, 25), offset (10, 10).
    const Row rows[] = {
        {640, 360, {-40, 25, 0}, {40, 25, 0}, "middle: both above"},
        {1200, 360, {-40, 25, 0}, {40, 25, 0}, "exactly W from the right edge keeps the layout"},
        {1201, 360, {-50, 0, 0}, {0, 35, 0}, "one pixel further: upgrade left, sell above"},
        {40, 360, {0, 35, 0}, {50, 0, 0}, "left edge: upgrade above, sell right"},
        {640, 700, {-40, -25, 0}, {40, -25, 0}, "top edge: both below"},
        {1250, 700, {0, -35, 0}, {-50, 0, 0}, "top-right corner: upgrade below, sell left"},
        {30, 700, {50, 0, 0}, {0, -35, 0}, "top-left corner: upgrade right, sell below"},
    };
    for (const Row& r : rows) {
        tower->transform()->SetPosition(Vector3(r.px - 640.0f, r.py - 360.0f, 0));
        menuReal->onClickTower(tower);
        EXPECT_NEAR(menuReal->transform()->position().x, r.px - 640.0f, 1e-3f) << r.what;
        EXPECT_NEAR(menuReal->transform()->position().y, r.py - 360.0f, 1e-3f) << r.what;
        const Vector3 u = upgrade->transform()->localPosition(), s = sell->transform()->localPosition();
        EXPECT_TRUE(Vector3::Distance(u, r.up) < 1e-3f) << r.what << ": upgrade at " << u.x << "," << u.y;
        EXPECT_TRUE(Vector3::Distance(s, r.sell) < 1e-3f) << r.what << ": sell at " << s.x << "," << s.y;
        menuReal->HideMenu();
    }
    EXPECT_FLOAT_EQ(menuReal->_iPodScale, 1.0f) << "a 1280-pixel screen shows the menu at scale 1";
}

TEST_F(TowerMenuTest, NarrowScreenDoublesTheMenu) {
    engine::Screen::SetResolution(800, 600, false);
    engine::GameObject* go = world.CreateGameObject("NarrowMenu");
    go->SetActive(false);
    auto* narrow = go->AddComponent<GUIMenuTowerSelect>();
    narrow->_TowerMenuSize = engine::Vector2(80, 50);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(narrow->_iPodScale, 2.0f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);
    engine::Screen::Reset();
}

// What the upgrade button shows, live while the menu is open.
TEST_F(TowerMenuTest, UpgradeButtonFollowsMoneyAndLevel) {
    const int price = tower->UpgradeCost();
    Money() = static_cast<float>(price - 1);
    Open();
    EXPECT_FALSE(On(upgrade->_MeshObjActive));
    EXPECT_TRUE(On(upgrade->_MeshObjNotActive)) << "one short of the price";
    EXPECT_EQ(UpgradeText(), std::to_string(price));
    EXPECT_FLOAT_EQ(upgrade->_ProgressRing->Percent(), 1.0f - tower->MonstersPercentToUpgrade());

    Money() = static_cast<float>(price);
    Step();
    EXPECT_TRUE(On(upgrade->_MeshObjActive)) << "the exact price is enough, without reopening";
    EXPECT_FALSE(On(upgrade->_MeshObjNotActive));

    // At the top level the price reads the localized text and the level cannot be bought.
    menuReal->HideMenu();
    while (tower->IsUpgradeable()) ASSERT_TRUE(tower->UpgradeTower(false));
    Money() = 100000.0f;
    Open();
    EXPECT_FALSE(On(upgrade->_MeshObjActive));
    EXPECT_TRUE(On(upgrade->_MeshObjNotActive));
    EXPECT_NE(UpgradeText(), std::to_string(tower->UpgradeCost())) << "the top level's text, not a price";
    const float before = Money();
    upgrade->EvClick();
    EXPECT_FLOAT_EQ(Money(), before) << "nothing to buy at the top level";
}

// Buying through the icon: the price is taken, the menu closes, an upgrade icon shows the bought
// level's progress over the tower and removes itself when the level is done.
TEST_F(TowerMenuTest, UpgradeThroughTheButtonLeavesAnIconUntilTheLevelIsDone) {
    Money() = 1000.0f;
    const int price = tower->UpgradeCost();
    tower->OnClick();
    upgrade->EvClick();
    EXPECT_FLOAT_EQ(Money(), 1000.0f) << "a tap while the button still grows buys nothing";
    Step(Frames(kShowTime) + 2);
    upgrade->EvClick();
    EXPECT_FLOAT_EQ(Money(), 1000.0f - static_cast<float>(price));
    EXPECT_TRUE(tower->IsUpgrading());
    EXPECT_FALSE(menuReal->SelectedTower()) << "the purchase closes the menu";
    EXPECT_FALSE(upgrade->gameObject()->activeSelf());

    GUIIconUpgrade* icon = world.FindObjectOfType<GUIIconUpgrade>();
    ASSERT_TRUE(icon) << "the button left its upgrade icon";
    EXPECT_EQ(icon->COTower(), tower);
    EXPECT_EQ(icon->PriceText()->text(), std::to_string(price));
    const engine::Handle<engine::GameObject> iconGo = icon->gameObject();

    // A tap on the tower during its bought level opens nothing, but the menu knows the tower.
    tower->OnClick();
    EXPECT_TRUE(menuReal->IsOverTower(tower));
    EXPECT_FALSE(upgrade->gameObject()->activeSelf());
    menuReal->onUnselectTower(tower);

    Step(Frames(0.5f));
    EXPECT_GT(icon->_ProgressRing->Percent(), 0.2f);
    EXPECT_LT(icon->_ProgressRing->Percent(), 0.8f);
    ASSERT_GT(FramesUntil([&] { return !tower->IsUpgrading(); }, Frames(5.0f)), 0);
    EXPECT_EQ(tower->TowerUpgrade(), 1);
    EXPECT_GT(FramesUntil([&] { return !iconGo; }, Frames(2.0f)), 0) << "the icon pops out and goes";
}

// Hold to sell: a short press fills the ring part way and drains it back; a full hold sells once,
// paying exactly what the button showed.
TEST_F(TowerMenuTest, HoldToSellPaysTheShownRefund) {
    ASSERT_TRUE(tower->UpgradeTower(false));
    Open();
    const std::string shown = sell->PriceText()->text();
    EXPECT_EQ(shown, std::to_string(status->TowerSellValue(*tower)));

    input.events().MouseDown(engine::Vector2(700, 400));
    Step();
    sell->EvClick();
    Step(Frames(0.3f));
    input.events().MouseUp(engine::Vector2(700, 400));
    Step();
    EXPECT_FALSE(sell->Pressed());
    EXPECT_NEAR(sell->_ProgressRing->Percent(), 0.6f, 0.05f) << "released after 0.3 s";
    EXPECT_TRUE(tower->TowerState() == Tower::TOWER_ACTIVE) << "not sold";
    Step(Frames(0.3f) + 1);
    EXPECT_FLOAT_EQ(sell->_ProgressRing->Percent(), 0.0f) << "drained in a further 0.3 s";

    const float pending = status->PendingCoinValue();
    const engine::Handle<Tower> sold = tower;
    input.events().MouseDown(engine::Vector2(700, 400));
    Step();
    sell->EvClick();
    Step(Frames(0.6f));
    EXPECT_FALSE(sold) << "held 0.5 s: sold";
    EXPECT_FLOAT_EQ(status->PendingCoinValue() - pending, std::stof(shown)) << "the refund shown is the refund paid";
    EXPECT_FALSE(menuReal->SelectedTower());
    input.events().MouseUp(engine::Vector2(700, 400));
    Step();
}

TEST_F(TowerMenuTest, UpgradeWhileOpenRewritesTheRefund) {
    Open();
    const std::string before = sell->PriceText()->text();
    ASSERT_TRUE(tower->UpgradeTower(false));
    EXPECT_NE(sell->PriceText()->text(), before);
    EXPECT_EQ(sell->PriceText()->text(), std::to_string(status->TowerSellValue(*tower)));
}

// Every way the menu closes: a tap elsewhere (HideMenu), pause, the tower destroyed under it, the
// stage restart; a locked menu does not open.
TEST_F(TowerMenuTest, ClosesOnTapElsewherePauseRemovalAndRestart) {
    struct Case {
        const char* what;
        void (*close)(TowerMenuTest&);
    };
    const Case cases[] = {
        {"a tap elsewhere", [](TowerMenuTest& t) { t.menuReal->HideMenu(); }},
        {"pause", [](TowerMenuTest& t) { t.menuReal->EvBtnPausePressed(); }},
        {"restart", [](TowerMenuTest& t) { t.menuReal->Restart(); }},
        {"the tower removed", [](TowerMenuTest& t) { engine::World::Current().Destroy(t.tower->gameObject()); }},
    };
    for (const Case& c : cases) {
        if (!tower) {
            tower = Place("TowerTestRed", Place(0));
            ASSERT_TRUE(tower);
            ASSERT_GT(FramesUntil([&] { return tower->IsActive(); }, Frames(10.0f)), 0);
        }
        Open();
        ASSERT_TRUE(menuReal->IsOverTower(tower)) << c.what;
        ASSERT_TRUE(upgrade->_ScaleShake->IsActive()) << c.what;
        c.close(*this);
        if (std::string(c.what) == "the tower removed") tower = nullptr;
        Step(Frames(kShowTime) + 2);
        EXPECT_FALSE(menuReal->SelectedTower()) << c.what;
        EXPECT_FALSE(upgrade->_ScaleShake->Visible()) << c.what;
        EXPECT_FALSE(sell->_ScaleShake->Visible()) << c.what;
        EXPECT_FALSE(On(upgrade->_MeshObjActive) || On(upgrade->_MeshObjNotActive)) << c.what;
    }

    menuReal->SetLocked(true);
    if (!tower) {
        tower = Place("TowerTestRed", Place(1));
        ASSERT_TRUE(tower);
        ASSERT_GT(FramesUntil([&] { return tower->IsActive(); }, Frames(10.0f)), 0);
    }
    Open();
    EXPECT_FALSE(menuReal->SelectedTower()) << "a locked menu opens nothing";
}

} // namespace
