// Every tower kind on the first stage in a window: built and idle, firing at the first wave, and
// the kinds that wait for blue monsters asleep. The pictures are written to a temporary folder
// (kept to look at); the test checks the states they show and that each kind's colours stand on
// its place.
#include "RealStageWindowTest.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "tests/towers/RealStage.h"
#include "towers/TowerAnimation.h"

using namespace engine;

namespace {

struct Kind {
    const char* name;
    int place;
    bool waitsForBlue; // sleeps while only red monsters live
};
// Places: the north-west road's bend, between the western roads, above the ring, below the exit.
const Kind kKinds[] = {
    {"Tower Red", 1, false},     {"Tower Blue", 2, true},        {"Tower RedBlue", 5, false},
    {"Tower General", 4, false}, {"Tower Drop Coins", 7, false}, {"Tower Red Lob", 0, false},
    {"Tower Slow", 3, false},    {"Tower Laser", 6, true},
};

class TowerKindsScreenshotTest : public sdltest::RealStageWindowTest {
protected:
    TowerKindsScreenshotTest() : RealStageWindowTest(9, "tower-kinds") {}
    // Distinct colours (coarsely binned) within r units of a stage point: a tower is a busy
    // picture, grass and pads are not.
    int Colours(const sdltest::Picture& p, Vector3 at, float r) {
        const Camera* cam = Camera::main();
        const Vector3 s = cam->WorldToScreenPoint(at);
        const float rp = r * static_cast<float>(p.height) / (2.0f * cam->orthographicSize);
        std::vector<bool> seen(4096, false);
        int n = 0;
        for (int y = static_cast<int>(s.y - rp); y <= static_cast<int>(s.y + rp); ++y)
            for (int x = static_cast<int>(s.x - rp); x <= static_cast<int>(s.x + rp); ++x) {
                if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
                const Color32 c = p.At(x, y);
                const int bin = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
                if (!seen[static_cast<size_t>(bin)]) {
                    seen[static_cast<size_t>(bin)] = true;
                    ++n;
                }
            }
        return n;
    }
};

} // namespace

TEST_F(TowerKindsScreenshotTest, EveryKindIdleFiringAndAsleep) {
    while (TowerPlaceManager::instance->IndexPlacePopUp() < 8) Frame();
    GameStatus::instance->m_PrivateData.m_fCurrentMoney = 100000.0f;
    std::vector<Tower*> placed;
    for (const Kind& k : kKinds) {
        TowerPlace* place = TowerPlaceManager::instance->Places()[static_cast<size_t>(k.place)].Get();
        ASSERT_TRUE(TowerManager::instance->PlaceTowerOnPlace(std::make_shared<Template>(k.name), place)) << k.name;
        placed.push_back(TowerManager::instance->Towers().back().Get());
    }
    Frame(150);
    for (size_t i = 0; i < placed.size(); ++i) ASSERT_TRUE(placed[i]->IsActive()) << kKinds[i].name;
    sdltest::Picture idle = Shot("kinds-idle-and-asleep.png");
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_GT(Colours(idle, placed[i]->transform()->position(), 0.45f), 40) << kKinds[i].name << " stands drawn";

    // The first wave is red: the towers that wait for blue monsters sleep, the others do not.
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i]->COTowerAnim()->isSleeping(), kKinds[i].waitsForBlue) << kKinds[i].name;

    // Until the red wave reaches the towers: the first shots are fired; half a second later the
    // projectile strikes and the firing tower's bar shows its reload.
    Tower* firing = nullptr;
    for (int f = 0; f < 60 * 20 && !firing; ++f) {
        Frame();
        for (Tower* t : placed)
            if (t->COTowerAnim()->isShooting()) firing = t;
    }
    ASSERT_TRUE(firing) << "towers fire at the wave";
    Frame(32);
    Shot("kinds-firing.png");
    EXPECT_TRUE(firing->COTowerAnim()->_FiringBar.at(0).IsLoading()) << firing->PrefabName() << " reloads";
    Frame(60 * 8);
    Shot("kinds-later.png");
    std::printf("pictures in %s\n", dir.string().c_str());
}
