/*
 * Follows a shot from the tower's decision to the projectile, and the things that delay or change
 * it: kills, upgrades, the reload bar and the body's animation. A shot is first queued in the
 * tower's waiting bullets and becomes a projectile some time later, so tests wait for the queue,
 * change the scene, and then read the static records of the test projectile. Those records are
 * shared by all towers of a test, which is why counts run on or are cleared between rounds. The
 * last tests look at the bar and the idle body without any shot.
 */
#include "tests/towers/TowersFixture.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "towers/TowerFiringBar.h"

using namespace towers_test;
using engine::Vector3;

namespace {

// Test towers: reload 1 s, level diameters 4..7 (radius 2..3.5), power 5..8, a bought upgrade of
// 1 s, the body's idle clip 0.5 s (so its upgrade animation, two plays at twice the speed, 0.5 s).
class TowerFiringTest : public TowersTest {
protected:
    void SetUp() override { BuildStage({.places = {{0, 0, 0}, {8, 0, 0}}}); }

    // Stands on place 0 each time, so a test that builds again must first sell the old tower and
    // step a frame. A build that runs out of frames gives -1 and fails the check, but the tower is
    // still returned.
    Tower* Built(const std::string& templateName = "TowerTestRed") {
        Tower* t = Place(templateName, Place(0));
        EXPECT_GE(FramesUntil([t] { return t->IsActive(); }, 600), 0);
        return t;
    }
    // Reports kills without a monster, so kill counts can be tested with no shooting at all.
    static void Kill(Tower* t, int n) {
        for (int i = 0; i < n; ++i) t->EvKillMonster(nullptr);
    }
};

} // namespace

TEST_F(TowerFiringTest, TheTargetIsChosenWhenTheProjectileIsMade) {
    Tower* t = Built();
    // The last number is the place on the path, which decides the target: 0.8 goes before 0.5,
    // though both stand 1 unit from the tower.
    Monster* ahead = MakeMonster(Monster::MONSTER_RED, Vector3(1, 0, 0), 1000.0f, 0.8f);
    Monster* behind = MakeMonster(Monster::MONSTER_RED, Vector3(-1, 0, 0), 1000.0f, 0.5f);
    MakeMonster(Monster::MONSTER_BLUE, Vector3(0, 0, 1), 1000.0f, 0.95f); // furthest, but not red
    ASSERT_GE(FramesUntil([t] { return !t->WaitingBullets().empty(); }, 120), 0);
    EXPECT_EQ(TestHitBullet::s_nMade, 0) << "no projectile yet at the shot";
    // The furthest red monster leaves before the projectile is made: the next one is hit.
    monsters->RemoveMonster(ahead);
    ASSERT_GE(FramesUntil([] { return TestHitBullet::s_nMade == 1; }, Frames(0.6f)), 0);
    EXPECT_EQ(TestHitBullet::s_vTargets.at(0).Get(), behind);

    // Equal path positions: the one entered first.
    Monster* first = MakeMonster(Monster::MONSTER_RED, Vector3(0, 0, -1), 1000.0f, 0.9f);
    MakeMonster(Monster::MONSTER_RED, Vector3(0, 0, -1.5f), 1000.0f, 0.9f);
    ASSERT_GE(FramesUntil([] { return TestHitBullet::s_nMade == 2; }, Frames(2.0f)), 0);
    EXPECT_EQ(TestHitBullet::s_vTargets.at(1).Get(), first);

    // Nobody left in range when the projectile is due: the shot is dropped.
    ASSERT_GE(FramesUntil([t] { return !t->WaitingBullets().empty(); }, Frames(2.0f)), 0);
    for (Monster* m : std::vector<Monster*>(monsters->MonsterList())) monsters->RemoveMonster(m);
    // Taken while the shot is queued but not yet made, so a sound added afterwards could only come
    // from the shot that should be dropped.
    const int sounds = sound->Count(t->SfxShoot);
    Step(Frames(1.0f));
    EXPECT_EQ(TestHitBullet::s_nMade, 2);
    EXPECT_TRUE(t->WaitingBullets().empty());
    EXPECT_EQ(sound->Count(t->SfxShoot), sounds) << "no sound for a dropped shot";
}

TEST_F(TowerFiringTest, AimingTowersFlyToWhereTheMonsterStoodAtTheShot) {
    for (const char* name : {"TowerTestLob", "TowerTestSlow"}) {
        SCOPED_TRACE(name);
        // The record is static; without this the slow tower's round would find the lob tower's
        // point and pass its wait at once.
        TestHitBullet::s_vPoints.clear();
        Tower* t = Built(name);
        Monster* m = MakeMonster(Monster::MONSTER_RED, Vector3(1, 0, 0.5f), 1000.0f, 0.8f);
        ASSERT_GE(FramesUntil([t] { return !t->WaitingBullets().empty(); }, 120), 0);
        // Copied before the removal, since the monster's own position may no longer be read
        // afterwards.
        const Vector3 atShot = m->Position();
        monsters->RemoveMonster(m); // gone before the projectile is made
        ASSERT_GE(FramesUntil([] { return !TestHitBullet::s_vPoints.empty(); }, Frames(0.6f)), 0);
        EXPECT_EQ(TestHitBullet::s_vPoints.front(), atShot);
        // Without a target in range the tower does not shoot and stays ready.
        const size_t made = TestHitBullet::s_vPoints.size();
        Step(Frames(3.0f));
        EXPECT_EQ(TestHitBullet::s_vPoints.size(), made);
        EXPECT_TRUE(t->COTowerRange()->ReadyToShoot());
        t->SellTower();
        Step();
    }
}

TEST_F(TowerFiringTest, FreeLevelsAt15_30And50Kills) {
    Tower* t = Built();
    int upgrades = 0, kills = 0;
    Tower::EventTowerUpgrade += engine::Callback<Tower*>::Bind(this, [&](Tower*) { ++upgrades; });
    Tower::EventTowerKilledMonster += engine::Callback<Tower*>::Bind(this, [&](Tower*) { ++kills; });
    // Each row is kills to add and the level expected after them. The count starts anew at each
    // level, so the thresholds are 15, then 30, then 50 further kills, and the rows test one kill
    // short of each and the kill that completes it.
    const int rows[][2] = {{14, 0}, {1, 1}, {29, 1}, {1, 2}, {49, 2}, {1, 3}};
    for (const auto& r : rows) {
        Kill(t, r[0]);
        EXPECT_EQ(t->TowerUpgrade(), r[1]);
    }
    EXPECT_EQ(upgrades, 3);
    EXPECT_EQ(t->TotalCost(), 50 + 40 + 60 + 80) << "free levels count into the value";
    Kill(t, 200);
    EXPECT_EQ(t->TowerUpgrade(), 3);
    EXPECT_EQ(t->MonstersKillToUpgrade(), 99) << "a level-3 tower counts no more";
    // The rows add 15 + 30 + 50 = 95 kills and the last burst 200: reports and the total go on
    // even where the count towards a level has stopped.
    EXPECT_EQ(kills, 295) << "every kill is reported";
    EXPECT_EQ(t->TotalMonstersKilled(), 295);
}

TEST_F(TowerFiringTest, ABoughtUpgradeWaitsForTheKillsStillNeeded) {
    struct Row {
        int kills;
        float seconds;
    };
    // The wait is the share of the 15 kills still missing, times the 1 s of a full upgrade: with
    // 10 kills done, 5 of 15 are left, so a third of a second.
    for (const Row& r : {Row{0, 1.0f}, Row{14, 1.0f / 15.0f}, Row{10, 5.0f / 15.0f}}) {
        Tower* t = Built();
        Kill(t, r.kills);
        const float money = status->CurrentMoney();
        t->BuyUpgrade();
        EXPECT_FLOAT_EQ(status->CurrentMoney(), money - 40.0f) << "paid at once";
        EXPECT_TRUE(t->IsUpgrading());
        EXPECT_TRUE(t->IsActive()) << "an upgrading tower is active";
        const int frames = FramesUntil([t] { return t->TowerUpgrade() == 1; }, 300);
        EXPECT_NEAR(frames, Frames(r.seconds), 1) << r.kills << " kills";
        EXPECT_EQ(t->TowerState(), Tower::TOWER_ACTIVE);
        EXPECT_EQ(menu->calls.back(), "unselect tower") << "the menu over it closes";
        t->SellTower();
        Step();
    }
    // The fifteenth kill during a bought upgrade gives no level; the upgrade then resets the count.
    Tower* t = Built();
    t->BuyUpgrade();
    Kill(t, 15);
    EXPECT_EQ(t->TowerUpgrade(), 0);
    ASSERT_GE(FramesUntil([t] { return t->TowerUpgrade() == 1; }, 300), 0);
    // A full 30 although 15 kills came during the upgrade: none of them is carried over to the
    // next level.
    EXPECT_EQ(t->MonstersKillToUpgrade(), 30);
    Kill(t, 29);
    EXPECT_EQ(t->TowerUpgrade(), 1);
    Kill(t, 1);
    EXPECT_EQ(t->TowerUpgrade(), 2);
    // At level 3 a bought upgrade takes nothing.
    ASSERT_TRUE(t->UpgradeTower(false));
    const float money = status->CurrentMoney();
    t->BuyUpgrade();
    EXPECT_FALSE(t->IsUpgrading());
    EXPECT_FLOAT_EQ(status->CurrentMoney(), money);
}

TEST_F(TowerFiringTest, ShotsQueuedDuringABoughtUpgradeFireWithTheNewWeaponAfterTheUpgradeAnimation) {
    Tower* t = Built();
    MakeMonster(Monster::MONSTER_RED, Vector3(1, 0, 0), 1.0e6f);
    ASSERT_GE(FramesUntil([] { return TestHitBullet::s_nMade == 1; }, 120), 0);
    t->BuyUpgrade(); // 1 s
    // Just short of the 1 s upgrade, yet long enough for the 1 s reload, already under way since
    // the first shot, to run out and queue another.
    Step(Frames(0.9f));
    const size_t queued = t->WaitingBullets().size();
    EXPECT_GE(queued, 1u) << "the disc still shoots while the upgrade runs";
    EXPECT_EQ(TestHitBullet::s_nMade, 1) << "but no projectile is made";
    ASSERT_GE(FramesUntil([t] { return t->TowerUpgrade() == 1; }, 60), 0);
    EXPECT_FALSE(t->CanShoot()) << "the upgrade animation plays";
    ASSERT_GE(FramesUntil([&] { return TestHitBullet::s_nMade == 1 + static_cast<int>(queued); }, Frames(1.0f)), 0);
    // Starts at 1 because entry 0 is the projectile made before the purchase, with level 0's power
    // of 5.
    for (size_t i = 1; i < TestHitBullet::s_vPowers.size(); ++i)
        EXPECT_FLOAT_EQ(TestHitBullet::s_vPowers[i], 6.0f) << "level 1's power";
}

TEST_F(TowerFiringTest, NoShotIsQueuedWhileTheBodyPlaysItsUpgrade) {
    Tower* t = Built();
    ASSERT_TRUE(t->UpgradeTower(false));
    EXPECT_TRUE(t->COTowerAnim()->isUpgrading());
    const int frames = FramesUntil([t] { return t->CanShoot(); }, 120);
    EXPECT_NEAR(frames, Frames(0.5f), 1) << "two plays of the 0.5 s idle clip at twice the speed";
    // A tower put to sleep during its upgrade animation falls asleep at once.
    ASSERT_TRUE(t->UpgradeTower(false));
    // Sleep cuts the animation short, so the tower can shoot again without the half second
    // measured above.
    t->COTowerAnim()->onSleep();
    EXPECT_TRUE(t->COTowerAnim()->isSleeping());
    EXPECT_TRUE(t->CanShoot());
}

TEST_F(TowerFiringTest, FiringBarFramesFollowTheReload) {
    engine::GameObject* go = world.CreateGameObject("Bar");
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Quad());
    go->AddComponent<engine::MeshRenderer>();
    auto loading = std::make_shared<engine::Texture>("Loading", 4, 4);
    auto ready = std::make_shared<engine::Texture>("Ready", 4, 4);
    Tower::FiringBar bar;
    bar._NumColumns = 4;
    bar._NumRows = 2;
    bar._FiringBar = go;
    bar._LoadingTexture = loading;
    bar._ReadyTexture = ready;
    bar.Init();
    // The count is that of the last frame, not of the cells: 4 columns by 2 rows give 8 cells,
    // numbered 0 to 7.
    EXPECT_EQ(bar.TotalFrames(), 7);
    EXPECT_EQ(bar.CurrentFrame(), 7) << "starts ready, on the last frame";
    EXPECT_FALSE(go->activeSelf());
    bar.SetFrame(5);
    // Frame 5 in rows of 4 is column 5 % 4 = 1 and row 5 / 4 = 1; a column is 1/4 of the texture
    // wide and a row 1/2 high.
    EXPECT_EQ(bar.Offset(), engine::Vector2(0.25f, 0.5f)) << "column 1, row 1";
    engine::Material* m = go->GetComponent<engine::MeshRenderer>()->material().get();
    struct Row {
        float percent;
        int frame;
        bool loading;
    };
    // One bar takes these in order. Going from 0.99 to 0.3 shows that the frame may fall back, and
    // 1.0 must stay last, because it leaves the bar ready for the timing below.
    for (const Row& r :
         {Row{0.0f, 0, true}, Row{0.5f, 4, true}, Row{0.99f, 7, true}, Row{0.3f, 2, true}, Row{1.0f, 7, false}}) {
        bar.UpdateOffset(r.percent);
        EXPECT_EQ(bar.CurrentFrame(), r.frame) << r.percent;
        EXPECT_EQ(bar.IsLoading(), r.loading) << r.percent;
        EXPECT_EQ(m->mainTexture(), r.loading ? loading : ready) << r.percent;
    }
    // Ready: a frame every 0.5 s of logic time (the tick that switched counts), round to frame 0
    // after the last.
    const int ticks = static_cast<int>(std::ceil(0.5f / LogicManager::deltaTime()));
    for (int i = 0; i < ticks - 2; ++i) bar.UpdateOffset(1.0f);
    EXPECT_EQ(bar.CurrentFrame(), 7);
    bar.UpdateOffset(1.0f);
    EXPECT_EQ(bar.CurrentFrame(), 0);
    // A bar without its object ignores every call.
    Tower::FiringBar empty;
    empty.Init();
    empty.UpdateOffset(0.5f);
    empty.SetActive(true, nullptr);
    EXPECT_EQ(empty.CurrentFrame(), 0);
}

TEST_F(TowerFiringTest, TheBodysIdleRestsBlinksAndGlances) {
    Tower* t = Built();
    MakeMonster(Monster::MONSTER_RED, Vector3(20, 0, 20)); // out of reach: the tower idles awake
    TowerAnimation* anim = t->COTowerAnim();
    ASSERT_TRUE(anim->HasEye());
    // The eye's rest position, taken before the idle is stepped; any frame in which the eye is
    // elsewhere counts as part of a glance.
    const Vector3 base = anim->COEyeTransform()->localPosition();
    int lidShown = 0, eyeAway = 0;
    for (int i = 0; i < Frames(6.0f); ++i) {
        Step();
        lidShown += anim->LidVisible() ? 1 : 0;
        eyeAway += anim->COEyeTransform()->localPosition() != base ? 1 : 0;
    }
    EXPECT_GT(lidShown, 0) << "the eye blinks";
    EXPECT_LT(lidShown, Frames(1.5f)) << "for 0.1 s at a time";
    // Glancing every other second fills about 3 of the 6 s; the tolerance leaves room for one
    // glance more or less, depending on where in its cycle the idle starts.
    EXPECT_NEAR(eyeAway, Frames(3.0f), Frames(1.1f)) << "a glance every other second";
}
