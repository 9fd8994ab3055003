#include "tests/towers/TowersFixture.h"

#include "stage/CoinsManager.h"
#include "towers/TowerDropCoins.h"
#include "towers/TowerGeneral.h"

using namespace towers_test;
using engine::Vector3;

namespace {

// The general's weapons (factors): level 0 range diameter 6 (reach 3 + 0.1), reload x 0.8,
// power x 1.5, slow time x 1, range x 1.1; level 1 diameter 8 (reach 4.1), power x 2, range x 1.2.
// The test towers' level 0: diameter 4, reload 1, power 5, slow time 2; level 1: diameter 5, power 6.
class TowerGeneralTest : public TowersTest {
protected:
    struct Achievements : KWAchievements {
        std::vector<int> influence;
        void EvTowerMetGeneral(int n) override { influence.push_back(n); }
    };

    void SetUp() override {
        achievements = world.CreateGameObject("Achievements")->AddComponent<Achievements>();
        // The general at the origin; towers 2, 3.5, 3.8 and 6 away; a second general 1 away.
        BuildStage(
            {.places = {{0, 0, 0}, {2, 0, 0}, {0, 0, 3.5f}, {-3.8f, 0, 0}, {6, 0, 0}, {0, 0, -1}}, .money = 5000});
    }
    Tower* Built(const std::string& name, int place) {
        Tower* t = Place(name, Place(place));
        EXPECT_GE(FramesUntil([t] { return t->IsActive(); }, 600), 0);
        return t;
    }
    static void ExpectWeapon(Tower* t, float range, float reload, float power, float slowTime, const char* what) {
        const TowerWeapon* w = t->COCurrentWeapon();
        ASSERT_TRUE(w) << what;
        EXPECT_NEAR(w->WeaponRange, range, 1e-4f) << what;
        EXPECT_NEAR(w->WeaponFiringSpeed, reload, 1e-4f) << what;
        EXPECT_NEAR(w->WeaponMaxPower, power, 1e-4f) << what;
        EXPECT_NEAR(w->SlowTime, slowTime, 1e-4f) << what;
    }

    Achievements* achievements = nullptr;
};

} // namespace

TEST_F(TowerGeneralTest, BuffsAtBuildUpgradeAndSaleWithoutCompounding) {
    Tower* near = Built("TowerTestRed", 1);
    auto* general = static_cast<TowerGeneral*>(Place("TowerTestGeneral", Place(0)));
    ASSERT_TRUE(general);
    Tower* building = Place("TowerTestBlue", Place(2)); // 3.5 away: outside the first reach
    ExpectWeapon(near, 4.0f, 1.0f, 5.0f, 2.0f, "a general under construction buffs nobody");
    ASSERT_GE(FramesUntil([general] { return general->IsActive(); }, 600), 0);
    ExpectWeapon(near, 4.4f, 0.8f, 7.5f, 2.0f, "buffed when the general is built");
    ExpectWeapon(building, 4.0f, 1.0f, 5.0f, 2.0f, "out of reach");
    EXPECT_EQ(general->NumTowersInfluence(), 1);
    EXPECT_EQ(achievements->influence.back(), 1) << "the achievements hear the count";
    ASSERT_TRUE(near->GOMedals());
    EXPECT_TRUE(near->GOMedals()->activeSelf()) << "a buffed tower wears medals";
    EXPECT_EQ(sound->Count(SoundManager::GENERAL_BORN), 1);
    Step(Frames(1.0f));
    EXPECT_NEAR(near->COTowerRange()->Srednica(), 4.4f, 1e-4f) << "the disc follows";

    // A second general in reach is neither buffed nor counted; a tower placed later meets both.
    auto* second = static_cast<TowerGeneral*>(Built("TowerTestGeneral", 5));
    EXPECT_EQ(general->NumTowersInfluence(), 1);
    ExpectWeapon(second, 6.0f, 0.8f, 1.5f, 1.0f, "generals never buff generals");
    ExpectWeapon(near, 4.4f * 1.1f, 0.64f, 11.25f, 2.0f, "two generals multiply");
    towers->RestartStage();
    places->RestartStage();
    Step();

    near = Built("TowerTestRed", 1);
    general = static_cast<TowerGeneral*>(Built("TowerTestGeneral", 0));
    Tower* far = Built("TowerTestBlue", 2); // placed after: 3.5 away, out of reach
    ExpectWeapon(far, 4.0f, 1.0f, 5.0f, 2.0f, "placed out of reach");

    // Upgrading the general: its old buff goes, the new one comes, towers between the radii gain.
    ASSERT_TRUE(general->UpgradeTower(false));
    ExpectWeapon(near, 4.8f, 0.8f, 10.0f, 2.0f, "the new level's factors, not compounded");
    ExpectWeapon(far, 4.8f, 0.8f, 10.0f, 2.0f, "now in reach");
    // Placed while the general's disc still grows, between the old and the new reach.
    Tower* during = Place("TowerTestRed", Place(3));
    ExpectWeapon(during, 4.0f * 1.2f, 0.8f, 10.0f, 2.0f, "judged by the reach the disc is heading to");
    EXPECT_EQ(general->NumTowersInfluence(), 3);
    Tower* outside = Built("TowerTestRed", 4);
    ExpectWeapon(outside, 4.0f, 1.0f, 5.0f, 2.0f, "6 away stays out");

    // A buffed tower that gains a level keeps the buff on the new weapon, and its medals.
    ASSERT_TRUE(near->UpgradeTower(false));
    ExpectWeapon(near, 5.0f * 1.2f, 0.8f, 12.0f, 2.0f, "the new weapon is buffed again");
    EXPECT_TRUE(near->GOMedals() && near->GOMedals()->activeSelf());
    EXPECT_EQ(general->NumTowersInfluence(), 3);
    EXPECT_EQ(near->NumMetGenerals(), 1);

    // Selling the general takes every buff back; the count never goes below 0.
    general->SellTower();
    ExpectWeapon(near, 5.0f, 1.0f, 6.0f, 2.0f, "back to the template");
    ExpectWeapon(far, 4.0f, 1.0f, 5.0f, 2.0f, "back to the template");
    ExpectWeapon(during, 4.0f, 1.0f, 5.0f, 2.0f, "back to the template");
    EXPECT_EQ(general->NumTowersInfluence(), 0);
    EXPECT_FALSE(near->GOMedals()->activeSelf()) << "medals off";
    EXPECT_TRUE(towers->Generals().empty());
    for (int v : achievements->influence) EXPECT_GE(v, 0);
}

TEST_F(TowerGeneralTest, TheGeneralNeverShootsNeverSleepsAndIsNoUpgradeEvent) {
    auto* general = static_cast<TowerGeneral*>(Built("TowerTestGeneral", 0));
    MakeMonster(Monster::MONSTER_RED, Vector3(1, 0, 0), 1000.0f);
    Step(Frames(3.0f));
    EXPECT_EQ(TestHitBullet::s_nMade, 0);
    EXPECT_FALSE(general->COTowerRange()->enabled()) << "its disc never fires";
    EXPECT_FALSE(general->COTowerAnim()->isSleeping());
    int upgrades = 0;
    Tower::EventTowerUpgrade += engine::Callback<Tower*>::Bind(this, [&](Tower*) { ++upgrades; });
    ASSERT_TRUE(general->UpgradeTower(false));
    EXPECT_EQ(upgrades, 0);
    // Finishing its build outside MODE_NORMAL does not happen.
    auto* late = static_cast<TowerGeneral*>(Place("TowerTestGeneral", Place(4)));
    level->SetStageState(Level::END_GAME);
    Step(Frames(4.0f));
    EXPECT_FALSE(late->IsActive());
}

// ---- the coin tower ----

namespace {

class RecordingCoins : public CoinsManager {
public:
    std::vector<float> values;
    float CreateCoins(const Vector3&, const Vector3&, float fValue) override {
        values.push_back(fValue);
        return fValue;
    }
};

class TowerDropCoinsTest : public TowersTest {
protected:
    void SetUp() override {
        coins = world.CreateGameObject("Coins")->AddComponent<RecordingCoins>();
        BuildStage({.places = {{0, 0, 0}}, .money = 1234});
    }
    RecordingCoins* coins = nullptr;
};

} // namespace

TEST_F(TowerDropCoinsTest, CoinValuesAreTheShareRoundedToTen) {
    struct Row {
        float money;
        int value;
    };
    for (const Row& r : {Row{1234, 120}, Row{1250, 130}, Row{44, 0}, Row{45, 0}, Row{50, 10}, Row{-300, 0}})
        EXPECT_EQ(TowerDropCoins::CoinValue(0.1f, r.money), r.value) << r.money;
}

TEST_F(TowerDropCoinsTest, ThrowsAfterEachDestroyedWaveValuedWithTheMoneyOfItsMoment) {
    auto* t = static_cast<TowerDropCoins*>(Place("TowerTestCoins", Place(0)));
    ASSERT_TRUE(t);
    GameStatus::EventWaveDestroid.Invoke(nullptr); // heard while it is being built
    Step(Frames(1.0f));
    EXPECT_TRUE(coins->values.empty()) << "the throw waits for the construction";
    ASSERT_GE(FramesUntil([t] { return t->IsActive(); }, 600), 0);
    Step(Frames(0.6f));
    ASSERT_EQ(coins->values.size(), 1u);
    status->m_PrivateData.m_fCurrentMoney = 1234.0f;
    GameStatus::EventWaveDestroid.Invoke(nullptr);
    Step(Frames(0.25f));
    status->m_PrivateData.m_fCurrentMoney = 1250.0f;
    GameStatus::EventWaveDestroid.Invoke(nullptr);
    Step(Frames(0.3f));
    status->m_PrivateData.m_fCurrentMoney = 44.0f;
    Step(Frames(0.5f));
    ASSERT_EQ(coins->values.size(), 3u) << "two waves within 0.5 s: two throws";
    EXPECT_FLOAT_EQ(coins->values[1], 130.0f) << "the first throw came when the money was 1250";
    EXPECT_FLOAT_EQ(coins->values[2], 0.0f) << "the second at 44: no coin";
    EXPECT_FALSE(t->COTowerRange()->gameObject()->activeSelf()) << "the coin tower shows no disc";

    // A wave destroyed during the upgrade animation throws nothing.
    ASSERT_TRUE(t->UpgradeTower(false));
    GameStatus::EventWaveDestroid.Invoke(nullptr);
    EXPECT_TRUE(t->PendingThrows().empty());
    // It never shoots nor sleeps.
    MakeMonster(Monster::MONSTER_RED, Vector3(0.5f, 0, 0), 1000.0f);
    Step(Frames(3.0f));
    EXPECT_EQ(TestHitBullet::s_nMade, 0);
    EXPECT_FALSE(t->COTowerAnim()->isSleeping());
}
