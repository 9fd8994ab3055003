// The research building on the shipped first stage, loaded as the program loads it ("GUIpanel"
// loading "Stage1.1"): the building stands clear of the tower places and the roads, the research
// menu lists one button per offered tower with its price, and holding a tap on the building opens
// the ring of buttons around it, on screen, with their inactive looks while money is short.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/CameraStageEnter.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerBrain.h"
#include "gui/GameInput.h"
#include "gui/GameplayInput.h"
#include "gui/GuiButtonBrainTower.h"
#include "monsters/Wave.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/TowerBrain.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"
#include "support/GuiPanelStage.h"

namespace {

class StageResearchMenuTest : public ::testing::Test {
protected:
    void Step(int n = 1) { m_stage.Step(n); }
    // Loads the stage through the in-stage GUI and plays until the camera's fly-in has ended.
    void StartAndFlyIn() {
        m_stage.LoadAndSetUp("Stage1.1", 20);
        if (HasFatalFailure()) return;
        const CameraStageEnter* fly = engine::Camera::main()->GetComponent<CameraStageEnter>();
        ASSERT_NE(fly, nullptr);
        for (int i = 0; i < 300 && !fly->Flying(); ++i) Step();
        ASSERT_TRUE(fly->Flying()) << "the fly-in starts once the curtain is up";
        for (int i = 0; i < 600 && fly->Flying(); ++i) Step();
        ASSERT_FALSE(fly->Flying());
        ASSERT_FALSE(GameplayInput::instance->MouseInputLocked());
    }

    test_support::GuiPanelStage m_stage;
    engine::EngineRuntime* runtime = &m_stage.runtime();
};

TEST_F(StageResearchMenuTest, TheBuildingStandsClearAndAHoldOpensItsMenu) {
    engine::LogCapture log(false);
    StartAndFlyIn();
    TowerBrain* brain = TowerBrain::instance.Get();
    ASSERT_NE(brain, nullptr) << "Stage1.1 has a research building";
    EXPECT_EQ(brain->gameObject()->tag(), "BrainTower");
    const engine::Vector3 at = brain->transform()->position();

    // Clear of every tower place (a pad is about a unit across, the building 1.4) and of the roads.
    ASSERT_TRUE(TowerPlaceManager::instance);
    ASSERT_EQ(TowerPlaceManager::instance->Places().size(), 8u);
    for (const auto& place : TowerPlaceManager::instance->Places()) {
        const engine::Vector3 p = place->transform()->position();
        EXPECT_GT(std::hypot(p.x - at.x, p.z - at.z), 1.5f) << place->gameObject()->name();
    }
    for (const char* road : {"PathNorthWest", "PathSouthWest", "PathNorth", "EnterNorthWest", "EnterSouthWest"}) {
        engine::GameObject* path = runtime->world().Find(road);
        ASSERT_NE(path, nullptr) << road;
        for (int i = 0; i < path->transform()->childCount(); ++i) {
            const engine::Vector3 p = path->transform()->GetChild(i)->position();
            EXPECT_GT(std::hypot(p.x - at.x, p.z - at.z), 1.1f) << road << " point " << i;
        }
    }

    // The menu from GUIpanel: its buttons, closed, each offered tower's price written.
    GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get();
    ASSERT_NE(menu, nullptr) << "GUIpanel holds the research menu";
    ASSERT_EQ(menu->Buttons().size(), brain->_AvailableTowers.size());
    ASSERT_EQ(menu->Buttons().size(), 2u);
    ASSERT_TRUE(menu->_ThinkingIcon);
    EXPECT_FALSE(menu->_ThinkingIcon->activeSelf());
    EXPECT_FALSE(menu->IsVisible());
    for (size_t i = 0; i < menu->Buttons().size(); ++i) {
        GuiButtonBrainTower* button = menu->Buttons()[i].Get();
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->gameObject()->activeSelf()) << "hidden until the building is held";
        ASSERT_NE(button->GONotActive(), nullptr) << "a \"Tower-off\" child";
        ASSERT_NE(button->GOPrice(), nullptr) << "a \"Price\" child";
        const engine::TextMesh* price = button->GOPrice()->GetComponent<engine::TextMesh>();
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->text(), std::to_string(static_cast<int>(brain->_AvailableTowers[i]._ResearchCost)));
    }

    // Too little money for any research: the hold opens the ring with the inactive looks.
    GameStatus::instance->m_PrivateData.m_fCurrentMoney = 10.0f;
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(at);
    const engine::Vector2 pixel(s.x, s.y);
    runtime->input().events().MouseDown(pixel);
    Step(15);
    EXPECT_TRUE(menu->IsVisible()) << "held a quarter second";
    runtime->input().events().MouseUp(pixel);
    Step(30);
    EXPECT_TRUE(menu->IsVisible());
    const engine::Camera* guiCam = GUICamera::instance->COGUICamera();
    ASSERT_NE(guiCam, nullptr);
    const engine::Vector3 centre = guiCam->WorldToScreenPoint(menu->IconsWorldPos());
    EXPECT_NEAR(centre.x, s.x, 1.0f) << "the ring is centred on the building";
    for (const auto& h : menu->Buttons()) {
        GuiButtonBrainTower* button = h.Get();
        SCOPED_TRACE(button->gameObject()->name());
        EXPECT_TRUE(button->gameObject()->activeInHierarchy());
        EXPECT_TRUE(button->GONotActive()->activeSelf()) << "money is short";
        const engine::Vector3 b = button->transform()->position();
        EXPECT_NEAR(std::hypot(b.x - menu->IconsWorldPos().x, b.y - menu->IconsWorldPos().y),
                    GUIMenuTowerBrain::DIST_RADIUS, 0.01f);
        const engine::Vector3 p = guiCam->WorldToScreenPoint(b);
        EXPECT_GT(p.x, 40.0f);
        EXPECT_LT(p.x, 1240.0f);
        EXPECT_GT(p.y, 40.0f);
        EXPECT_LT(p.y, 680.0f);
    }
    EXPECT_EQ(log.Errors(), 0) << (log.Entries().empty() ? std::string() : log.Entries().front().message);
}

} // namespace
