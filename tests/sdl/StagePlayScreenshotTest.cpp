// Stage1.1 played through "GUIpanel" from the fly-in to the results dialog in a 1280 x 720 window,
// at fast-forward, with a player who builds near the roads, taps coins, catches an item and fires
// it, and opens a tower's menu. A picture is written at each moment a player would look at (the
// fly-in, the places popping up, a tower dragged in, towers firing, coins on the ground, an item
// caught, a power-up fired, the tower menu, a boss, the last wave, the results) and every few
// seconds in between, to the test's temporary folder to be looked at. Frames between pictures are
// stepped without drawing.
#include "StageWindowTest.h"

#include <SDL.h>

#include <cstdio>
#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/math/Random.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/CameraStageEnter.h"
#include "gui/GUIButtonFastForward.h"
#include "gui/GUIButtonPowerUp.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/GUITowerButton.h"
#include "gui/GameplayInput.h"
#include "monsters/MonsterBoss.h"
#include "monsters/WaveManager.h"
#include "powerups/PowerUpStage.h"
#include "stage/Coin.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"

using namespace engine;

namespace {

// Places near the roads first (the north-west bend, between the western roads, above the ring, by
// the exit), then the rest; the tower for each.
struct Build {
    size_t place;
    const char* tower;
};
constexpr Build kBuilds[] = {{1, "Tower Red"},  {2, "Tower Blue"}, {5, "Tower Red"},  {6, "Tower RedBlue"},
                             {0, "Tower Blue"}, {4, "Tower Red"},  {3, "Tower Blue"}, {7, "Tower RedBlue"}};
// A picture every this many frames between the moments.
constexpr int kTickFrames = 120;
// Every this many frames, each drawn quad of an atlas is checked for showing the whole atlas.
constexpr int kAtlasCheckFrames = 15;
// A seed whose play drops every kind of item, late ones included.
constexpr uint32_t kSeed = 1;
// Coins lie this long before the player taps them, so they are seen.
constexpr int kCoinLieFrames = 60;

class StagePlayScreenshotTest : public sdltest::StageWindowTest {
protected:
    StagePlayScreenshotTest() : StageWindowTest("stageplay") {}

    // One frame stepped without drawing; the player acts first.
    void Quiet() {
        Play();
        m_backend->PumpEvents();
        m_world->Step(sdltest::kFrameTime);
        if (++m_frame % kTickFrames == 0) Picture("tick-" + std::to_string(m_frame / kTickFrames));
        if (m_frame % kAtlasCheckFrames == 0) CheckAtlasQuads();
    }
    template <class F>
    bool QuietUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Quiet();
        }
        return done();
    }
    // Fast-forward on or off, as the player's button sets it.
    void Speed(bool fast) {
        m_fastForward = fast;
        QuietUntil([&] { return (LogicManager::speedUp() > 1) == fast; }, 60);
    }
    void Picture(const std::string& name) {
        m_backend->Present();
        Shot(name);
    }
    // Two pictures of consecutive frames, to be compared for flicker.
    void Moment(const std::string& name) {
        Picture(name);
        m_backend->PumpEvents();
        m_world->Step(sdltest::kFrameTime);
        Picture(name + "-next");
    }

    // A triangle of an atlas's picture that spans (nearly) the whole atlas draws a miniature of
    // every picture in it: each one found is noted with its object and frame.
    void CheckAtlasQuads() {
        for (MeshRenderer* r : m_world->FindObjectsOfType<MeshRenderer>()) {
            if (!r->enabled() || !r->gameObject()->activeInHierarchy()) continue;
            const std::shared_ptr<Material> material = r->sharedMaterial();
            const std::shared_ptr<Texture> texture = material ? material->mainTexture() : nullptr;
            const MeshFilter* filter = r->GetComponent<MeshFilter>();
            if (!texture || !filter || !filter->sharedMesh()) continue;
            if (texture->name().find("Atlas") == std::string::npos && texture->name() != "GuiSkin") continue;
            const Mesh& mesh = *filter->sharedMesh();
            const std::vector<Vector2>& uv = mesh.uv();
            const std::vector<uint32_t>& tris = mesh.triangles();
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                if (tris[t] >= uv.size() || tris[t + 1] >= uv.size() || tris[t + 2] >= uv.size()) continue;
                float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
                for (size_t k = 0; k < 3; ++k) {
                    const Vector2& p = uv[tris[t + k]];
                    u0 = std::min(u0, p.x), u1 = std::max(u1, p.x), v0 = std::min(v0, p.y), v1 = std::max(v1, p.y);
                }
                if (u1 - u0 > 0.9f && v1 - v0 > 0.9f) {
                    m_wholeAtlas.insert(r->gameObject()->Path() + " (" + texture->name() + ", frame " +
                                        std::to_string(m_frame) + ")");
                    break;
                }
            }
        }
    }

    int Price(const std::string& tower) {
        if (const engine::JsonValue* data = m_world->TemplateData(tower))
            for (const auto& c : (*data)["object"]["components"])
                if (c["type"].text() == "Tower" && c.contains("TowerCost")) return c["TowerCost"][0].get<int>();
        return 1 << 30;
    }

    // The player of the frame: taps coins that have lain a second, keeps fast-forward on, builds the
    // next planned tower once it is affordable, then upgrades.
    void Play() {
        GameStatus* status = GameStatus::instance.Get();
        TowerManager* towers = TowerManager::instance.Get();
        TowerPlaceManager* places = TowerPlaceManager::instance.Get();
        if (!m_playing || !status || !towers || !places || Level::instance->StageState() != Level::MODE_NORMAL) return;
        for (Coin* coin : m_world->FindObjectsOfType<Coin>()) {
            // Coins are pooled: one that left play is seen afresh when it comes back.
            if (coin->CoinState() != Coin::STATE_ACTIVE && coin->CoinState() != Coin::STATE_BLINK) {
                m_coinSeen.erase(coin->gameObject()->GetInstanceID());
                continue;
            }
            auto [it, fresh] = m_coinSeen.emplace(coin->gameObject()->GetInstanceID(), m_frame);
            if (!fresh && m_frame - it->second >= kCoinLieFrames && m_tapCoins)
                coin->gameObject()->SendMessage("EvMouseLBClick", coin->transform()->position());
        }
        GUIButtonFastForward* ff = GUICamera::instance->_BtnFastForward.Get();
        if (ff && (LogicManager::speedUp() > 1) != m_fastForward && m_frame - m_lastToggle > 10) {
            ff->EvClick();
            m_lastToggle = m_frame;
        }
        if (m_next < std::size(kBuilds)) {
            const Build& b = kBuilds[m_next];
            TowerPlace* place = places->Places()[b.place].Get();
            if (place && !place->IsFree()) ++m_next;
            else if (place && status->CurrentMoney() >= static_cast<float>(Price(b.tower)) &&
                     towers->PlaceTowerOnPlace(std::make_shared<Template>(b.tower), place))
                ++m_next;
            return;
        }
        for (const auto& h : towers->Towers())
            if (Tower* t = h.Get(); t && t->IsUpgradeable() && t->TowerState() == Tower::TOWER_ACTIVE &&
                                    status->CurrentMoney() >= static_cast<float>(t->UpgradeCost())) {
                t->BuyUpgrade();
                return;
            }
    }

    bool m_playing = false;
    bool m_tapCoins = true;
    bool m_fastForward = true;
    size_t m_next = 0;
    long m_frame = 0;
    long m_lastToggle = -100;
    std::map<int64_t, long> m_coinSeen;
    std::set<std::string> m_wholeAtlas;
};

TEST_F(StagePlayScreenshotTest, AWholeStagePlayedAtFastForward) {
    engine::Random::InitState(kSeed);
    PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
    ContentError error;
    ASSERT_TRUE(m_world->LoadSceneNow("GUIpanel", LoadSceneMode::Single, &error)) << error.ToString();

    // The fly-in, half way; then the places popping up.
    const auto flying = [] {
        const Camera* cam = Camera::main();
        const CameraStageEnter* fly = cam ? cam->GetComponent<CameraStageEnter>() : nullptr;
        return fly && fly->Flying();
    };
    ASSERT_TRUE(QuietUntil(flying, 600)) << "the camera flies in";
    for (int i = 0; i < 40; ++i) Quiet();
    Moment("01-fly-in");
    ASSERT_TRUE(QuietUntil(
        [] {
            const TowerPlaceManager* places = TowerPlaceManager::instance.Get();
            return places && places->PopUpRunning() && places->IndexPlacePopUp() >= 3;
        },
        900))
        << "the places pop up";
    Moment("02-places");
    ASSERT_TRUE(QuietUntil(
        [] {
            return TowerPlaceManager::instance->IndexPlacePopUp() >= 8 && !GameplayInput::instance->MouseInputLocked();
        },
        900));

    // The first tower dragged from its icon onto its place, with the mouse.
    GUITowerButton* icon = GUICamera::instance->GetActiveTowers()[0];
    TowerPlace* place = TowerPlaceManager::instance->Places()[kBuilds[0].place].Get();
    ASSERT_EQ(icon->TowerName(), kBuilds[0].tower);
    const SDL_Point from = GuiPoint(icon->transform()->position() + Vector3(25, 25, 0));
    const SDL_Point to = StagePoint(place->transform()->position());
    PressAndDrag(from, to);
    Moment("03-drag");
    Button(false, to);
    Frame();
    ASSERT_EQ(TowerManager::instance->NumTowers(), 1) << "the dragged tower stands on its place";
    m_next = 1;
    m_playing = true;

    // Towers firing: two or more built, a monster just killed.
    GameStatus* status = GameStatus::instance.Get();
    int kills = 0;
    GameStatus::EventMonsterKilled += Callback<Monster*>::Bind(&kills, [&](Monster*) { ++kills; });
    ASSERT_TRUE(QuietUntil(
        [&] {
            int active = 0;
            for (const auto& h : TowerManager::instance->Towers())
                if (const Tower* t = h.Get(); t && t->IsActive()) ++active;
            return active >= 2 && kills > 0;
        },
        6000))
        << "the towers shoot";
    kills = 0;
    ASSERT_TRUE(QuietUntil([&] { return kills > 0; }, 1200));
    Moment("04-firing");

    // Coins and gems: a few coins lying at once.
    m_tapCoins = false;
    ASSERT_TRUE(QuietUntil(
        [&] {
            int lying = 0;
            for (Coin* c : m_world->FindObjectsOfType<Coin>())
                if (c->CoinState() == Coin::STATE_ACTIVE) ++lying;
            return lying >= 2;
        },
        3000))
        << "killed monsters leave coins";
    Moment("05-coins");
    m_tapCoins = true;

    // An item a carrier dropped, caught with a click into a slot, then fired by dragging the slot
    // to the left onto the road.
    PowerUpStage* item = nullptr;
    const bool dropped = QuietUntil(
        [&] {
            for (PowerUpStage* p : m_world->FindObjectsOfType<PowerUpStage>())
                if (p->PowerUpState() == PowerUpStage::STATE_ACTIVE && p->gameObject()->activeInHierarchy()) item = p;
            return item != nullptr;
        },
        60 * 120);
    if (dropped) {
        Speed(false);
        Moment("06-item");
        GUIButtonPowerUp* slot = nullptr;
        for (int tries = 0; tries < 10 && !slot; ++tries) {
            if (item->gameObject()->activeInHierarchy()) Click(StagePoint(item->transform()->position()));
            Frames(30);
            for (GUIButtonPowerUp* s : m_world->FindObjectsOfType<GUIButtonPowerUp>())
                if (s->ActivePowerUp()) slot = s;
        }
        if (slot) {
            Frames(30);
            Picture("07-caught");
            const SDL_Point at = GuiPoint(slot->transform()->position());
            // The exit road, left of the slot column: the power-up acts where it is let go.
            const SDL_Point road = StagePoint(Vector3(4.4f, 0.0f, -1.5f));
            Motion(at);
            Frame();
            Button(true, at);
            Frame();
            for (int i = 1; i <= 15; ++i) {
                Motion({at.x + (road.x - at.x) * i / 15, at.y + (road.y - at.y) * i / 15});
                Frame();
            }
            Button(false, road);
            Frames(40);
            EXPECT_FALSE(slot->ActivePowerUp()) << "the drag fired the item";
            Moment("08-power-up");
        } else {
            ADD_FAILURE() << "a click on the dropped item did not catch it";
        }
        Speed(true);
    } else {
        std::printf("no item was dropped in two minutes of play\n");
    }

    // The tower menu of the first tower.
    Tower* first = TowerManager::instance->GetTowerByPlace(place->gameObject()->name());
    ASSERT_NE(first, nullptr);
    Speed(false);
    Click(StagePoint(first->transform()->position()));
    Frames(20);
    EXPECT_TRUE(GUIMenuTowerSelect::instance->IsOverTower(first)) << "the click opened the tower's menu";
    Moment("09-tower-menu");
    // A click on bare grass closes it (Escape would pause the stage).
    Click(StagePoint(Vector3(-1.5f, 0.0f, 0.4f)));
    Frames(20);
    EXPECT_FALSE(GUIMenuTowerSelect::instance->IsOverTower(first)) << "a click beside it closed the menu";
    Speed(true);

    // A boss on the stage, a few seconds after it came.
    const bool boss = QuietUntil([&] { return !m_world->FindObjectsOfType<MonsterBoss>().empty(); }, 60 * 600);
    if (boss) {
        for (int i = 0; i < 240; ++i) Quiet();
        Moment("10-boss");
    }

    // The last wave on its way, then the results.
    ASSERT_TRUE(QuietUntil(
        [] {
            const WaveManager* waves = WaveManager::instance.Get();
            return (waves && waves->NumWavesLeft() == 0) || Level::instance->StageState() == Level::END_GAME;
        },
        60 * 900));
    for (int i = 0; i < 300 && Level::instance->StageState() != Level::END_GAME; ++i) Quiet();
    Moment("11-last-wave");
    ASSERT_TRUE(QuietUntil([] { return GUICamera::instance->IsEndGameMenuVisible(); }, 60 * 900))
        << "the stage ends with the results";
    for (int i = 0; i < 90; ++i) Quiet();
    Moment("12-results");
    EXPECT_TRUE(m_wholeAtlas.empty()) << "a quad showed a whole atlas: " << *m_wholeAtlas.begin();
    std::printf("lives %d, money %.0f, killed %d, towers %d, a boss %s, frames %ld; pictures in %s\n",
                status->CurrentLife(), status->CurrentMoney(), status->MonstersKilled(),
                TowerManager::instance->NumTowers(), boss ? "came" : "never came", m_frame, m_shots.string().c_str());
}

} // namespace
