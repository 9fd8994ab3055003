// The first stage in a window with towers: the tower places pop up after the camera's opening
// move, a tower placed through the tower manager stands on its place as a construction site and is
// then built. Three pictures are written to a temporary folder (kept to look at) and checked for
// the places' stone pads and the towers' colours where they stand.
#include "RealStageWindowTest.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "tests/towers/RealStage.h"

using namespace engine;

namespace {

// The grey stones of a place's pad (grass is green, roads sandy, flowers white or yellow).
bool IsPadStone(const Color32& c) {
    return c.r > 100 && c.r < 215 && std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 18;
}
// The construction site's scaffold wood.
bool IsWood(const Color32& c) { return c.r > 130 && c.r < 190 && c.g > 85 && c.g < 130 && c.b > 30 && c.b < 80; }
bool IsTowerRed(const Color32& c) { return c.r > 120 && c.r > c.g + 60 && c.r > c.b + 60; }
bool IsTowerBlue(const Color32& c) { return c.b > 120 && c.b > c.r + 60 && c.b > c.g + 30; }

class TowerStageScreenshotTest : public sdltest::RealStageWindowTest {
protected:
    TowerStageScreenshotTest() : RealStageWindowTest(5, "towers") {}
    // Pixels of the test around a stage point (x, z), within r units.
    template <class F>
    int Count(const sdltest::Picture& p, Vector3 at, float r, F test) {
        const Camera* cam = Camera::main();
        const Vector3 s = cam->WorldToScreenPoint(at);
        const float rp = r * static_cast<float>(p.height) / (2.0f * cam->orthographicSize);
        int n = 0;
        for (int y = static_cast<int>(s.y - rp); y <= static_cast<int>(s.y + rp); ++y)
            for (int x = static_cast<int>(s.x - rp); x <= static_cast<int>(s.x + rp); ++x)
                if (x >= 0 && y >= 0 && x < p.width && y < p.height && test(p.At(x, y))) ++n;
        return n;
    }
    TowerPlace* Place(int i) { return TowerPlaceManager::instance->Places()[static_cast<size_t>(i)].Get(); }
};

} // namespace

TEST_F(TowerStageScreenshotTest, PlacesPopUpAndAPlacedTowerIsBuiltOnItsPlace) {
    TowerPlaceManager* places = TowerPlaceManager::instance.Get();
    ASSERT_TRUE(places);
    ASSERT_EQ(places->Places().size(), 8u);
    // Half way through the pop-up some places stand, the later ones are still hidden.
    Frame(3 * 12 + 6);
    sdltest::Picture popping = Shot("places-popping.png");
    EXPECT_GT(Count(popping, Place(0)->transform()->position(), 0.5f, IsPadStone), 800) << "the first place stands";
    EXPECT_FALSE(Place(7)->gameObject()->activeSelf()) << "the last place has not popped up yet";
    EXPECT_LT(Count(popping, Place(7)->transform()->position(), 0.5f, IsPadStone), 40);

    Frame(60);
    ASSERT_EQ(places->IndexPlacePopUp(), 8) << "every place has popped up";
    const Vector3 redAt = Place(1)->transform()->position();
    const Vector3 blueAt = Place(2)->transform()->position();
    GameStatus::instance->m_PrivateData.m_fCurrentMoney = 1000.0f;
    ASSERT_TRUE(TowerManager::instance->PlaceTowerOnPlace(std::make_shared<Template>("Tower Red"), Place(1)));
    ASSERT_TRUE(TowerManager::instance->PlaceTowerOnPlace(std::make_shared<Template>("Tower Blue"), Place(2)));
    Frame(45);
    sdltest::Picture building = Shot("tower-building.png");
    EXPECT_GT(Count(building, redAt, 0.5f, IsWood), 60) << "a construction site stands on the taken place";
    EXPECT_FALSE(TowerManager::instance->Towers().front()->IsActive()) << "still being built";

    // Built after 2 s; the construction's dust has settled a second later.
    Frame(150);
    sdltest::Picture built = Shot("tower-built.png");
    EXPECT_GT(Count(built, redAt, 0.5f, IsTowerRed), 200) << "the red tower stands on its place";
    EXPECT_GT(Count(built, blueAt, 0.5f, IsTowerBlue), 200) << "the blue tower stands on its place";
    EXPECT_LT(Count(built, redAt, 0.5f, IsTowerBlue), 40) << "and each reads in its own colour";
    std::printf("pictures in %s\n", dir.string().c_str());
}
