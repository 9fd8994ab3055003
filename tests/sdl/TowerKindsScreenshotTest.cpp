// Every tower kind on the first stage in a window: built and idle, firing at the first wave, and
// the kinds that wait for blue monsters asleep. The pictures are written to a temporary folder
// (kept to look at); the test checks the states they show and that each kind's colours stand on
// its place.
#include "WindowTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "tests/towers/RealStage.h"
#include "towers/TowerAnimation.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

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

class TowerKindsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sdltest::PrepareDisplay()) GTEST_SKIP() << "no X display: run the window tests under xvfb-run";
        stage = std::make_unique<realstage::RealStage>(9);
        ASSERT_TRUE(stage->loaded) << stage->loadError;
        backend = std::make_unique<sdl::SdlBackend>();
        BackendConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.vsync = false;
        config.audio = false;
        ASSERT_TRUE(backend->Open(config, stage->world())) << "the window did not open";
        dir = std::filesystem::temp_directory_path() / ("gemring-tower-kinds-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (backend) backend->Close();
        backend.reset();
        stage.reset();
        Screen::Reset();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            backend->PumpEvents();
            stage->Step();
            backend->Present();
        }
    }
    sdltest::Picture Shot(const std::string& name) {
        EXPECT_TRUE(backend->SaveScreenshot((dir / name).string()));
        sdltest::Picture p;
        EXPECT_TRUE(backend->ReadPixels(p.width, p.height, p.rgba));
        return p;
    }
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

    std::unique_ptr<realstage::RealStage> stage;
    std::unique_ptr<sdl::SdlBackend> backend;
    std::filesystem::path dir;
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
