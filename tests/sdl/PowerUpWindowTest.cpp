// Every power-up fired in the first stage in a real window: an item is thrown onto the stage,
// tapped into a HUD slot, and fired by an injected drag to the left released over the monsters'
// road. A screenshot of each effect is written to a folder (left in place to look at) and checked
// for the effect's own colours where it acts.
#include "ContentWindowTest.h"

#include <cstdio>
#include <functional>

#include "app/GameTypes.h"
#include "effects/SpriteManager.h"
#include "monsters/RNS.h"
#include "powerups/PowerUpMonsterCrasher.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdl/PngWriter.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/Settings.h"
#include "gui/GUICamera.h"
#include "powerups/PowerUpManager.h"
#include "powerups/PowerUpSlot.h"
#include "powerups/PowerUpStage.h"
#include "powerups/StormCloud.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"

using namespace engine;

namespace {

constexpr int kShotWidth = 960;
constexpr int kShotHeight = 540;
constexpr float kSlotHalf = 36.0f;      // pixels
constexpr float kDragThreshold = 20.0f; // a drag further left than this fires
const Vector2 kSlotCentre(kShotWidth - 70.0f, 200.0f);

// A HUD slot as the player meets it: a picture of the held item in the GUI layer; pressed and
// dragged more than kDragThreshold pixels to the left, it fires its item where the pointer is let
// go and takes the next waiting one.
class DragSlot : public Component, public PowerUpSlot {
public:
    Handle<PowerUpStage> held;
    Handle<MeshRenderer> picture;
    bool pressed = false;
    Vector3 pressAt;

    PowerUpStage* ActivePowerUp() const override { return held.Get(); }
    void SetActivePowerUp(PowerUpStage* powerUp) override {
        held = powerUp;
        MeshRenderer* r = picture.Get();
        if (!r) return;
        r->SetEnabled(powerUp != nullptr);
        if (!powerUp || !SpriteManager::instance) return;
        const auto& uv = SpriteManager::instance->GetUV(powerUp->_SpriteId);
        r->GetComponent<MeshFilter>()->mesh()->SetUV({uv[0], uv[1], uv[2], uv[3]});
    }
    void Update() override {
        if (!held) return;
        const Vector3 m = Input::mousePosition();
        if (Input::GetMouseButtonDown(0) && std::fabs(m.x - kSlotCentre.x) < kSlotHalf &&
            std::fabs(m.y - kSlotCentre.y) < kSlotHalf) {
            pressed = true;
            pressAt = m;
        }
        if (!pressed || !Input::GetMouseButtonUp(0)) return;
        pressed = false;
        if (pressAt.x - m.x <= kDragThreshold) return;
        PowerUpManager* manager = PowerUpManager::singleton();
        manager->ActivatePowerUp(held.Get());
        SetActivePowerUp(manager->GetCashedPowerUp());
    }
};

// Flames: strong red-orange, unlike the sandy road.
bool IsFlame(const Color32& c) { return c.r > 215 && c.g > 60 && c.g < 170 && c.b < 70 && c.r - c.g > 80; }
bool IsStormGrey(const Color32& c) { return c.r < 110 && c.g < 115 && c.b < 140 && c.b > c.r + 8; }
bool IsCrasherGreen(const Color32& c) { return c.g > 150 && c.r < 160 && c.b < 110 && c.g > c.r + 40; }
bool IsTornadoDust(const Color32& c) {
    return std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 35 && c.r > 60 && c.r < 235 && c.r >= c.b;
}
bool IsMist(const Color32& c) { return c.b > 170 && c.g > 150 && c.r > 120 && c.b > c.r + 15; }
bool IsGold(const Color32& c) { return c.r > 200 && c.g > 150 && c.b < 90; }

class PowerUpWindowTest : public sdltest::ContentWindowTest {
protected:
    PowerUpWindowTest() : ContentWindowTest("powerups", kShotWidth, kShotHeight, 2207u) {}

    void SetUp() override {
        ContentWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BuildGui();
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
        ContentError error;
        ASSERT_TRUE(m_world->LoadSceneNow("Stage1.1", LoadSceneMode::Additive, &error)) << error.ToString();
        Frame();
        ASSERT_TRUE(Level::instance);
        Level::instance->EvLoadingScreenFadeOutEnd();
        // Three towers, for the upgrade of all towers to act on, once the places have popped up;
        // then the first waves walk in.
        Seconds(2.5f);
        GameStatus::instance->SetCurrentMoney(10000.0f);
        for (const char* tower : {"Tower Red", "Tower Blue", "Tower RedBlue"}) {
            ASSERT_TRUE(TowerManager::instance->PlaceTowerOnRandPlace(std::make_shared<Template>(tower))) << tower;
            Frame();
        }
        Seconds(3.5f);
    }

    // The GUI root with its own camera over the stage (layer 8, pixel units) and one slot.
    void BuildGui() {
        GameObject* root = m_world->CreateGameObject("GUICamera");
        root->AddComponent<GUICamera>();
        GameObject* camGo = m_world->CreateGameObject("GuiView", root->transform());
        camGo->transform()->SetPosition(Vector3(kShotWidth / 2.0f, kShotHeight / 2.0f, -10.0f));
        Camera* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = kShotHeight / 2.0f;
        cam->depth = 1.0f;
        cam->cullingMask = 1 << 8;
        cam->clearFlags = CameraClearFlags::Depth;

        GameObject* slotGo = m_world->CreateGameObject("PowerUpSlot", root->transform());
        slotGo->SetLayer(8);
        slotGo->transform()->SetPosition(Vector3(kSlotCentre.x, kSlotCentre.y, 0.0f));
        auto mesh = std::make_shared<Mesh>();
        const float h = kSlotHalf;
        mesh->SetVertices({Vector3(-h, h, 0), Vector3(h, h, 0), Vector3(h, -h, 0), Vector3(-h, -h, 0)});
        mesh->SetUV({Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)});
        mesh->SetColors({Color::White(), Color::White(), Color::White(), Color::White()});
        mesh->SetTriangles({0, 2, 1, 0, 3, 2});
        mesh->RecalculateBounds();
        slotGo->AddComponent<MeshFilter>()->SetMesh(mesh);
        MeshRenderer* r = slotGo->AddComponent<MeshRenderer>();
        std::string error;
        r->SetSharedMaterial(Material::LoadAsset("SpriteAtlas", error));
        r->SetEnabled(false);
        m_slot = slotGo->AddComponent<DragSlot>();
        m_slot->picture = r;
    }

    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }

    // Throws the item of the template near the gem ring, taps it when it has landed, and waits for
    // the slot to hold it.
    void CatchIntoSlot(const std::string& templateName) {
        GameObject* go = m_world->Instantiate(templateName, Vector3(1.5f, 0.3f, 1.0f), Quaternion::Identity());
        ASSERT_TRUE(go) << templateName;
        PowerUpStage* item = go->GetComponent<PowerUpStage>();
        item->SetSplineDir(Vector3(-1, 0, 0));
        item->SetMonsterCarring(nullptr);
        CoinsManager::instance->AddPowerUp(go);
        Seconds(1.2f);
        item->EvMouseLBClick();
        for (int i = 0; i < 120 && m_slot->ActivePowerUp() != item; ++i) Frame();
        ASSERT_EQ(m_slot->ActivePowerUp(), item) << templateName << " never reached the slot";
    }

    // Presses the slot, drags it left to the stage point and lets go there.
    void DragToFire(const Vector3& target) {
        InputEvents& ev = m_input->events();
        ev.MouseDown(kSlotCentre);
        Frame();
        const Vector2 to = ScreenOf(target);
        for (int i = 1; i <= 8; ++i) {
            ev.MouseMove(kSlotCentre + (to - kSlotCentre) * (i / 8.0f));
            Frame();
        }
        ev.MouseUp(to);
        Frame();
    }

    // Reads the window and writes it as NAME.png into the folder.
    sdltest::Picture Shot(const std::string& name) {
        sdltest::Picture p;
        EXPECT_TRUE(m_backend->ReadPixels(p.width, p.height, p.rgba));
        std::string error;
        EXPECT_TRUE(sdl::PngWriter::WriteRgba((m_dir / (name + ".png")).string(), p.width, p.height, p.rgba, error))
            << error;
        return p;
    }
    // Pixels of the picture within `radius` pixels of a stage point that pass the test.
    int CountNear(const sdltest::Picture& p, const Vector3& at, float radius,
                  const std::function<bool(const Color32&)>& is) {
        const Vector2 c = ScreenOf(at);
        int n = 0;
        for (int y = std::max(0, int(c.y - radius)); y < std::min(p.height, int(c.y + radius)); ++y)
            for (int x = std::max(0, int(c.x - radius)); x < std::min(p.width, int(c.x + radius)); ++x)
                if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= radius * radius && is(p.At(x, y))) ++n;
        return n;
    }

    DragSlot* m_slot = nullptr;
};

// The monsters' first road (north-west), where the first waves walk, and the south-west road.
const Vector3 kRoad(-3.6f, 0.0f, 2.8f);
const Vector3 kLowRoad(-0.9f, 0.0f, -1.9f);
const Vector3 kCentre(0.0f, 0.0f, 0.0f);

TEST_F(PowerUpWindowTest, EachPowerUpFiredFromASlotShowsItsEffect) {
    PowerUpManager* manager = PowerUpManager::singleton();
    std::printf("power-up screenshots in %s\n", m_dir.string().c_str());
    Shot("0-stage");

    // Meteors rain onto the aimed point, each trailing flames.
    CatchIntoSlot("PowerUpMeteorShower");
    DragToFire(kLowRoad);
    EXPECT_TRUE(manager->MeteorShowerEnabled());
    // The first lands after 2.2 s of flight; the next ones follow a second apart.
    Seconds(2.0f);
    auto meteors = Shot("1-meteor-shower");
    EXPECT_GT(CountNear(meteors, kLowRoad, 220, IsFlame), 150) << "no fiery meteors near the aimed point";
    manager->StopPowerMeteorShower();
    Seconds(1.0f);

    // The storm cloud flies in over the release point and rains on the road.
    CatchIntoSlot("PowerUpStormCloud");
    DragToFire(kRoad);
    Seconds(1.5f);
    auto storm = Shot("2-storm-cloud");
    ASSERT_TRUE(manager->GOStormCloud());
    EXPECT_GT(CountNear(storm, manager->GOStormCloud()->transform()->position(), 80, IsStormGrey), 2500)
        << "no dark cloud where the cloud stands";
    // Monsters walk under it: sooner or later a strike flashes on one of them.
    GameObject* bolt = manager->GOStormCloud()->GetComponent<StormCloud>()->_Bolt.Get();
    ASSERT_TRUE(bolt);
    for (int i = 0; i < 400 && !bolt->activeSelf(); ++i) Frame();
    EXPECT_TRUE(bolt->activeSelf()) << "no lightning in seven seconds";
    Shot("2-storm-strike");
    manager->StopStormCloud();
    Seconds(1.0f);

    // The tornado whirls on the road.
    CatchIntoSlot("PowerUpTornado");
    DragToFire(kRoad);
    Seconds(1.5f);
    auto whirl = Shot("3-tornado");
    ASSERT_TRUE(manager->GOTornado());
    EXPECT_GT(CountNear(whirl, manager->GOTornado()->transform()->position(), 60, IsTornadoDust), 1200)
        << "no grey swirl where the tornado stands";
    manager->StopTornado();
    Seconds(1.0f);

    // The crasher stomps back up the road of the carrier; a bonus-stage item has no carrier, so
    // the test gives it the first road.
    CatchIntoSlot("PowerUpMonsterCrasher");
    auto* crasherItem = static_cast<PowerUpMonsterCrasher*>(m_slot->ActivePowerUp());
    crasherItem->_PowerUpData._MonsterSpline = GameObject::Find("PathNorthWest")->GetComponent<RNS>();
    DragToFire(kCentre);
    Seconds(1.5f);
    auto crasher = Shot("4-monster-crasher");
    ASSERT_TRUE(manager->GOMonsterCrasher());
    EXPECT_GT(CountNear(crasher, manager->GOMonsterCrasher()->transform()->position(), 60, IsCrasherGreen), 800)
        << "no green creature where the crasher walks";

    // The slow cloud fogs the stage over in blue.
    CatchIntoSlot("PowerUpSlowCloud");
    const int mistBefore = CountNear(Shot("5-before-slow-cloud"), kCentre, 400, IsMist);
    DragToFire(kCentre);
    Seconds(1.0f);
    auto slow = Shot("5-slow-cloud");
    EXPECT_GT(CountNear(slow, kCentre, 400, IsMist), mistBefore + 5000) << "no blue mist over the stage";

    // The money rain needs no slot: it rains at once, coin after coin from the top edge.
    struct CoinLog {
        std::vector<Handle<GameObject>> coins;
        void On(GameObject* go) { coins.emplace_back(go); }
    } made;
    CoinsManager::EventCoinCreated += Callback<GameObject*>(&made, &CoinLog::On);
    GameObject* rain = m_world->Instantiate("PowerUpMoneyRain", Vector3(1.5f, 0.3f, 1.0f), Quaternion::Identity());
    rain->GetComponent<PowerUpStage>()->SetSplineDir(Vector3(-1, 0, 0));
    CoinsManager::instance->AddPowerUp(rain);
    Seconds(1.2f);
    rain->GetComponent<PowerUpStage>()->EvMouseLBClick();
    Seconds(4.6f);
    EXPECT_TRUE(manager->MoneyRainEnabled());
    auto coins = Shot("6-money-rain");
    CoinsManager::EventCoinCreated -= Callback<GameObject*>(&made, &CoinLog::On);
    EXPECT_GE(made.coins.size(), 4u);
    int seen = 0;
    for (const auto& h : made.coins)
        if (h && CountNear(coins, h->transform()->position(), 12, IsGold) >= 40) ++seen;
    EXPECT_GE(seen, 2) << "the rained coins are not to be seen";

    // The earthquake shakes the camera and raises dust everywhere.
    CatchIntoSlot("PowerUpEarthquake");
    const Vector3 base = Camera::main()->transform()->position();
    DragToFire(kCentre);
    Seconds(0.45f);
    auto quake = Shot("7-earthquake");
    EXPECT_TRUE(manager->EarthquakeEnabled());
    EXPECT_NE(Camera::main()->transform()->position().z, base.z) << "the camera does not shake";
    Seconds(1.0f);
    EXPECT_EQ(Camera::main()->transform()->position(), base) << "the camera is back where it stood";

    // The upgrade of all towers levels every standing tower up, with its effect.
    CatchIntoSlot("PowerUpUpgradeAllTowers");
    std::vector<Tower*> towers;
    for (const auto& h : TowerManager::instance->Towers())
        if (Tower* t = h.Get()) towers.push_back(t);
    ASSERT_EQ(towers.size(), 3u);
    std::vector<int> levels;
    for (Tower* t : towers) levels.push_back(t->TowerUpgrade());
    DragToFire(kCentre);
    EXPECT_EQ(m_slot->ActivePowerUp(), nullptr);
    Seconds(0.3f);
    Shot("8-upgrade-all-towers");
    for (size_t i = 0; i < towers.size(); ++i)
        EXPECT_EQ(towers[i]->TowerUpgrade(), std::min(levels[i] + 1, Tower::m_nMaxTowerUpgrade)) << i;
    (void)quake;
}

} // namespace
