/*
 * Checks the registry of placed towers from the outside: which tower it returns to a query, and
 * what selling, upgrading, restarting, saving and loading do to the towers it holds. The tests act
 * through the tower manager and read the effect back from the game status, the places, the sound
 * counter and the error log. Most towers are first stepped until their construction ends, because
 * a tower still being built refuses an upgrade. One test lets a red and a blue tower fight, and
 * the last two run the stored records through a load.
 */
#include "tests/towers/TowersFixture.h"

#include "engine/core/Log.h"
#include "foundation/GubboPrefs.h"
#include "gui/GUITowerButton.h"

using namespace towers_test;
using engine::Vector3;

namespace {

class TowerManagerTest : public TowersTest {
protected:
    // Places are indexed from 0 in this order, but their names count from 1: Place(1) is
    // "TowerPlace2" and Place(3) is "TowerPlace4".
    void SetUp() override { BuildStage({.places = {{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 4}}, .money = 5000}); }

    // Steps the world until the tower is active, for at most 600 frames; a negative frame count
    // means it never got there. The check is an EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    Tower* Built(const std::string& templateName, int place) {
        Tower* t = Place(templateName, Place(place));
        EXPECT_GE(FramesUntil([t] { return t->IsActive(); }, 600), 0);
        return t;
    }
};

} // namespace

TEST_F(TowerManagerTest, TheBotsQueriesOnTheRegistry) {
    EXPECT_EQ(towers->GetTowerTheKiller(), nullptr) << "no tower";
    EXPECT_EQ(towers->GetTowerThePussy(), nullptr);
    EXPECT_EQ(towers->GetRandTower(), nullptr);
    EXPECT_FLOAT_EQ(towers->GetAllTowersValue(), 0.0f);

    Tower* a = Built("TowerTestRed", 0);
    Tower* b = Built("TowerTestBlue", 1);
    Tower* c = Built("TowerTestRed", 2);
    EXPECT_EQ(towers->NumTowers(), 3);
    // Three towers at a price of 50 each.
    EXPECT_FLOAT_EQ(towers->GetAllTowersValue(), 150.0f);
    EXPECT_EQ(towers->GetTowerByPlace("TowerPlace2"), b);
    // The place exists but holds no tower, which gives null just as an empty registry does.
    EXPECT_EQ(towers->GetTowerByPlace("TowerPlace4"), nullptr);

    // Equal counters: the one placed first; the killer is judged by the resettable counter, the
    // weakest by the kills over the tower's life.
    EXPECT_EQ(towers->GetTowerTheKiller(), a);
    // Each call raises both the resettable and the life counter, so the kills now stand at a 0, b
    // 2, c 1.
    b->EvKillMonster(nullptr);
    b->EvKillMonster(nullptr);
    c->EvKillMonster(nullptr);
    EXPECT_EQ(towers->GetTowerTheKiller(), b);
    EXPECT_EQ(towers->GetTowerThePussy(), a);
    // All resettable counters are 0 again, so the tie goes to a. The life counters still read 0, 2
    // and 1, which keeps a the weakest.
    towers->ResetTowerCounterKills();
    EXPECT_EQ(towers->GetTowerTheKiller(), a) << "counters reset";
    EXPECT_EQ(towers->GetTowerThePussy(), a) << "life kills are kept";
    // Life kills become a 3, b 2, c 1, so the weakest moves to c.
    a->EvKillMonster(nullptr);
    a->EvKillMonster(nullptr);
    a->EvKillMonster(nullptr);
    EXPECT_EQ(towers->GetTowerThePussy(), c);

    // Level-3 towers are no upgrade candidates.
    for (Tower* t : {a, b, c})
        while (t->UpgradeTower(false)) {}
    EXPECT_EQ(towers->GetTowerTheKiller(), nullptr);
    EXPECT_EQ(towers->GetTowerTheKiller(Tower::TOWER_RED), nullptr);
    // The random pick, unlike the killer query, still returns level-3 towers. It is drawn ten
    // times because a single draw could miss the blue tower by luck.
    for (int i = 0; i < 10; ++i) {
        Tower* r = towers->GetRandTower(Tower::TOWER_RED);
        EXPECT_TRUE(r == a || r == c);
    }
    EXPECT_EQ(towers->GetRandTower(Tower::TOWER_RED_BLUE), nullptr);
}

// The registry holds red, blue, red, red. A forward index walk that erased as it went would remove
// the first red, then the second, and step past the last, leaving two towers instead of one.
TEST_F(TowerManagerTest, SellingAllOfAColourWalksFromTheEnd) {
    Built("TowerTestRed", 0);
    Tower* blue = Built("TowerTestBlue", 1);
    Built("TowerTestRed", 2);
    Built("TowerTestRed", 3);
    towers->SellAllTypeTowers(Tower::TOWER_RED);
    EXPECT_EQ(towers->NumTowers(), 1);
    EXPECT_EQ(towers->Towers().front().Get(), blue);
    EXPECT_EQ(status->NumTowers(Tower::TOWER_RED), 0);
    EXPECT_EQ(places->NumFreePlaces(), 3);
}

TEST_F(TowerManagerTest, UpgradeAllCountsOnlyTheTowersThatRose) {
    // Starts at -1 so that a reported 0 differs from no report at all.
    int upgraded = -1;
    struct Achievements : KWAchievements {
        // A local class cannot use the variables of the function around it, so the count goes out
        // through this pointer. It must be set before the first upgrade, as the override writes
        // through it unchecked.
        int* out = nullptr;
        void EvPowerupUpgrade(int n) override { *out = n; }
    };
    Achievements* ach = world.CreateGameObject("Achievements")->AddComponent<Achievements>();
    ach->out = &upgraded;
    Tower* built = Built("TowerTestRed", 0);
    // Placed without waiting, so it is still under construction when all towers are upgraded.
    Tower* building = Place("TowerTestBlue", Place(1));
    ASSERT_FALSE(building->IsActive());
    towers->UpgradeAllTowers();
    EXPECT_EQ(upgraded, 1) << "a tower under construction refuses";
    EXPECT_EQ(built->TowerUpgrade(), 1);
    EXPECT_EQ(sound->Count(SoundManager::TOWER_UPGRADE), 1);
    while (built->UpgradeTower(false)) {}
    // Construction has to end first: a tower being built refuses, and the loop below would stop
    // without raising it.
    Step(Frames(3.0f));
    while (building->UpgradeTower(false)) {}
    towers->UpgradeAllTowers();
    EXPECT_EQ(upgraded, 0) << "all at level 3: the sound plays and nothing rises";
    // One sound for each call of UpgradeAllTowers, however many towers rise. The single upgrades
    // in the loops add none.
    EXPECT_EQ(sound->Count(SoundManager::TOWER_UPGRADE), 2);
}

TEST_F(TowerManagerTest, RestartDestroysEveryTowerAndEmptiesTheRegistry) {
    Tower* a = Built("TowerTestRed", 0);
    Tower* b = Place("TowerTestBlue", Place(1));
    towers->RestartStage();
    EXPECT_TRUE(a->IsDestroying() && b->IsDestroying());
    EXPECT_EQ(towers->NumTowers(), 0);
    // The places are restarted after the towers; then all four count as free.
    places->RestartStage();
    EXPECT_EQ(places->NumFreePlaces(), 4);
}

// ---- the colours in a fight ----

TEST_F(TowerManagerTest, ARedAndABlueTowerKillOnlyTheirColourAndTheCountsAddUp) {
    const float money = status->CurrentMoney();
    Tower* red = Place("TowerTestRed", Place(0));   // at (-4, 0, 0), radius 2
    Tower* blue = Place("TowerTestBlue", Place(1)); // at (0, 0, 0), radius 2
    ASSERT_TRUE(red && blue);
    EXPECT_FLOAT_EQ(status->CurrentMoney(), money - 100.0f) << "two towers bought at 50";
    // Monsters between the two towers, each in reach of both; 5 damage a hit, 10 health.
    std::vector<Monster*> reds, blues;
    // Reds stand at z -0.5, -0.3 and -0.1, blues at 0.1, 0.3 and 0.5, all at x = -2, halfway
    // between the towers. The rewards differ by colour so that a mix-up shows in the sum.
    for (int i = 0; i < 3; ++i) {
        reds.push_back(MakeMonster(Monster::MONSTER_RED, Vector3(-2, 0, -0.5f + 0.2f * i)));
        blues.push_back(MakeMonster(Monster::MONSTER_BLUE, Vector3(-2, 0, 0.1f + 0.2f * i)));
        reds.back()->SetMonsterDestroyMoney(7.0f);
        blues.back()->SetMonsterDestroyMoney(5.0f);
    }
    const float pending = status->PendingCoinValue();
    Step(Frames(30.0f));
    EXPECT_EQ(red->TotalMonstersKilled(), 3);
    EXPECT_EQ(blue->TotalMonstersKilled(), 3);
    EXPECT_EQ(status->MonstersKilled(), 6);
    EXPECT_EQ(monsters->NumMonsters(), 0);
    // 21 + 15 = 36 is owed as coins, while the current money checked next has not moved.
    EXPECT_FLOAT_EQ(status->PendingCoinValue() - pending, 3 * 7.0f + 3 * 5.0f) << "every kill's money is owed";
    EXPECT_FLOAT_EQ(status->CurrentMoney(), money - 100.0f);
    // Six monsters with 10 health at 5 a hit need 6 x 2 = 12 bullets.
    EXPECT_EQ(TestHitBullet::s_nMade, 12) << "two hits a monster, none wasted on the other colour";
}

TEST_F(TowerManagerTest, ASavedStageComesBackSkippingMissingRecordsAndUnknownTemplates) {
    // The HUD offers one icon, buying "TowerTestRed": the restore finds its template through it.
    engine::GameObject* icons = world.CreateGameObject("TowerIcons");
    engine::GameObject* icon = world.CreateGameObject("IconRed");
    icon->transform()->SetParent(icons->transform(), false);
    icon->AddComponent<GUITowerButton>()->AvailableTower = std::make_shared<engine::Template>("TowerTestRed");
    gui->IconManager().InitAllIcons(icons);
    Tower* saved = Built("TowerTestRed", 2);
    ASSERT_TRUE(saved->UpgradeTower(false));
    towers->SaveGame();
    EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure(TowerManager::kKeyNumTowers, 0), 1);
    // A second record that is not there, and a third naming a template the stage cannot make.
    PlayerPrefsWrapper::SetIntSecure(TowerManager::kKeyNumTowers, 3);
    // Records are numbered from 0: SaveTower0 is the real one, SaveTower1 is absent and SaveTower2
    // is this one. The bad records come after the good one, and Load must get past the gap to
    // reach the last.
    Tower::PrivateData unknown;
    unknown.m_strPrefabName = "NoSuchTower";
    unknown.m_strClosestPlaceName = "TowerPlace4";
    GubboPrefs::SaveObject("SaveTower2", &unknown);
    // Empties the registry and frees the places, so whatever stands after Load came from the
    // records.
    towers->RestartStage();
    places->RestartStage();
    Step();
    const float money = status->CurrentMoney();

    engine::LogCapture log;
    towers->Load();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SaveTower1"), 1) << "the missing record is named";
    EXPECT_GE(log.Count(engine::LogLevel::Error, "NoSuchTower"), 1) << "the unknown template is named";
    ASSERT_EQ(towers->NumTowers(), 1);
    Tower* back = towers->Towers().front().Get();
    EXPECT_EQ(back->TowerUpgrade(), 1);
    EXPECT_TRUE(back->IsActive());
    // The price of 50 plus 40 for the one upgrade: the restore keeps what was spent on the tower.
    EXPECT_EQ(back->TotalCost(), 90);
    EXPECT_EQ(back->TowerPlaceName(), "TowerPlace3");
    EXPECT_FALSE(Place(2)->IsFree());
    // The place named by the unknown template's record stays open.
    EXPECT_TRUE(Place(3)->IsFree());
    EXPECT_FLOAT_EQ(status->CurrentMoney(), money) << "a restored tower is not bought again";
    EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure(TowerManager::kKeyNumTowers)) << "the count is spent";
    Step(Frames(1.0f));
    EXPECT_TRUE(back->COCurrentWeapon() && back->COCurrentWeapon()->WeaponRange == 5.0f) << "level 1's weapon";
}

TEST_F(TowerManagerTest, ASavedTowerCountOutsideItsBoundsRestoresNothing) {
    // 1 << 30 is over a billion. The count is rejected as a whole, with one error naming its key,
    // instead of one error for each record that is not there.
    PlayerPrefsWrapper::SetIntSecure(TowerManager::kKeyNumTowers, 1 << 30);
    engine::LogCapture log;
    towers->Load();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, TowerManager::kKeyNumTowers), 1);
    EXPECT_EQ(towers->NumTowers(), 0);
}
