#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletTwin1.h"
#include "towers/TowerTwin.h"

namespace towers_test {
namespace {

// Twin towers of the test template: range radius 2 (two discs touch up to 4 apart), link time 1 s,
// power 5 a step at 60 steps a second, beams of 0.6 s made 0.5 s after the shot, shoot offset
// (0, 0.5, 0). Places: A at the origin, B 3 to its right, C 4.5 to the right (beyond A's reach but
// within B's), D 3 above A.
class TowerTwinTest : public TowersTest {
protected:
    void SetUp() override {
        BuildStage(StageSetup{
            {engine::Vector3(0, 0, 0), engine::Vector3(3, 0, 0), engine::Vector3(4.5f, 0, 0), engine::Vector3(0, 0, 3)},
            0.0f,
            10000});
        achievements = world.CreateGameObject("Achievements")->AddComponent<RecordingAchievements>();
    }

    TowerTwin* Twin(int place) {
        Tower* t = Place("TowerTestTwin", Place(place));
        auto* twin = dynamic_cast<TowerTwin*>(t);
        EXPECT_NE(twin, nullptr);
        EXPECT_TRUE(twin && twin->IsActive());
        return twin;
    }
    std::vector<TowerBulletTwin1*> Beams() const {
        std::vector<TowerBulletTwin1*> live;
        for (TowerBulletTwin1* b : world.FindObjectsOfType<TowerBulletTwin1>())
            if (!b->IsRemoved()) live.push_back(b);
        return live;
    }
    static float Lost(const Monster* m) { return m->Armor - m->DestArmor(); }
    // The towers of an earlier case go (as with a restart), and the frame's removals run.
    void TearDownTowers() {
        towers->RestartStage();
        places->RestartStage();
        Step();
    }
    void Remove(Monster* m) {
        monsters->RemoveMonster(m);
        m->gameObject()->SetActive(false);
    }

    RecordingAchievements* achievements = nullptr;
};

TEST_F(TowerTwinTest, WhichTwinsPair) {
    struct Case {
        const char* what;
        std::vector<int> twins;
        Monster::EMonsterType type;
        engine::Vector3 monster;
        bool fires;
    };
    const Case cases[] = {
        {"a single twin", {0}, Monster::MONSTER_RED, {1.5f, 0, 0}, false},
        {"discs that do not touch", {0, 2}, Monster::MONSTER_RED, {1.5f, 0, 0}, false},
        {"a red monster on the line", {0, 1}, Monster::MONSTER_RED, {1.5f, 0, 0}, true},
        {"discs touching at the limit of reach", {1, 2}, Monster::MONSTER_RED, {3.7f, 0, 0}, true},
        {"a blue monster on the line", {0, 1}, Monster::MONSTER_BLUE, {1.5f, 0, 0}, false},
        {"a red monster in range, off the line", {0, 1}, Monster::MONSTER_RED, {1.5f, 0, 1.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDownTowers();
        std::vector<TowerTwin*> twins;
        for (int p : c.twins) twins.push_back(Twin(p));
        Monster* m = MakeMonster(c.type, c.monster, 1.0e6f);
        Step(Frames(0.6f));
        EXPECT_EQ(Beams().size(), c.fires ? 1u : 0u);
        for (TowerTwin* t : twins) EXPECT_EQ(t->NumConnections(), c.fires ? 1u : 0u) << "both sides hold the link";
        Remove(m);
    }
}

TEST_F(TowerTwinTest, APairFiresAgainOnlyWhenBothCopiesOfTheLinkExpiredWhileAThirdTwinMayPair) {
    TowerTwin* a = Twin(0);
    TowerTwin* b = Twin(1);
    MakeMonster(Monster::MONSTER_RED, engine::Vector3(1.5f, 0, 0), 1.0e6f);
    ASSERT_EQ(FramesUntil([&] { return a->NumConnections() == 1; }, 10), 1) << "linked at the first late tick";
    EXPECT_TRUE(a->IsConnetedToTower(b));
    EXPECT_TRUE(b->IsConnetedToTower(a));
    EXPECT_EQ(Beams().size(), 0u) << "the beam waits _WaitTimeToCreateBullet";
    // A third twin above A, with a red monster on the line to A: it pairs with A meanwhile.
    TowerTwin* d = Twin(3);
    MakeMonster(Monster::MONSTER_RED, engine::Vector3(0, 0, 1.5f), 1.0e6f);
    // The beams along the A-B line (the A-D ones run across it), each new projectile life once.
    std::set<std::pair<TowerBulletBase*, unsigned>> pairBeams;
    const auto note = [&] {
        for (TowerBulletTwin1* beam : Beams())
            if (std::abs(beam->DestPos().z - beam->StartPos().z) < 0.01f) pairBeams.insert({beam, beam->Life()});
    };
    // The link lasts a second of logic time on both sides: one beam in that time.
    for (int f = 0; f < Frames(0.95f); ++f) {
        Step();
        note();
        ASSERT_TRUE(a->IsConnetedToTower(b) && b->IsConnetedToTower(a)) << "frame " << f;
    }
    EXPECT_TRUE(d->IsConnetedToTower(a));
    EXPECT_FALSE(d->IsConnetedToTower(b)) << "B is beyond D's reach";
    EXPECT_EQ(pairBeams.size(), 1u);
    // Once both copies expired the pair fires again: a second beam half a second later.
    for (int f = 0; f < Frames(0.7f); ++f) {
        Step();
        note();
    }
    EXPECT_EQ(pairBeams.size(), 2u);
}

TEST_F(TowerTwinTest, TheBeamSpansThePairLevelWidensHoldsNarrowsAndHitsItsColourOnEveryLateTick) {
    TowerTwin* a = Twin(0);
    TowerTwin* b = Twin(1);
    b->transform()->SetPosition(b->transform()->position() + engine::Vector3(0, 0.4f, 0));
    Monster* onLine = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1.5f, 0, 0), 1.0e6f);
    Monster* second = MakeMonster(Monster::MONSTER_RED, engine::Vector3(2.5f, 0, 0.2f), 1.0e6f);
    Monster* blue = MakeMonster(Monster::MONSTER_BLUE, engine::Vector3(1.0f, 0, 0), 1.0e6f);
    ASSERT_GT(FramesUntil([&] { return !Beams().empty(); }, 60), 0);
    TowerBulletTwin1* beam = Beams().front();
    const bool fromA = beam->COParentTower() == a;
    const engine::Vector3 start = beam->StartPos();
    const engine::Vector3 end = beam->DestPos();
    const float high = b->transform()->position().y + 0.5f;
    EXPECT_NEAR(start.y, high, 1e-5f) << "level at the higher shoot point";
    EXPECT_NEAR(end.y, high, 1e-5f);
    EXPECT_NEAR(std::abs(end.x - start.x), 3.0f, 1e-5f);
    EXPECT_NEAR(beam->CollStartPos().y, high - 0.5f, 1e-5f) << "the damage line starts at the offset collider";
    // The quad: its x axis along the beam, centred, its length the distance.
    engine::Transform* root = beam->_LaserRoot.Get();
    ASSERT_NE(root, nullptr);
    const engine::Vector3 axis = root->rotation() * engine::Vector3(1, 0, 0);
    EXPECT_NEAR(axis.x, fromA ? 1.0f : -1.0f, 1e-4f);
    EXPECT_NEAR(root->position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(root->localScale().x, 3.0f, 1e-4f);
    EXPECT_NEAR(beam->_LaserRenderer->material()->mainTextureScale().x, 6.0f, 1e-4f) << "2 repeats a unit";
    EXPECT_FLOAT_EQ(beam->CurrLaserWidth(), 0.0f);

    const engine::Handle<TowerBulletBase> held(beam);
    Step(Frames(0.1f));
    EXPECT_NEAR(beam->CurrLaserWidth(), 0.5f, 0.05f) << "halfway through the widening";
    EXPECT_NEAR(root->localScale().z, beam->CurrLaserWidth(), 1e-6f);
    Step(Frames(0.2f));
    EXPECT_EQ(beam->LaserState(), TowerBulletTwin1::ACTIVE);
    EXPECT_FLOAT_EQ(beam->CurrLaserWidth(), 1.0f);
    Step(Frames(0.2f));
    EXPECT_EQ(beam->LaserState(), TowerBulletTwin1::FADE_OUT);
    Step(Frames(0.2f) + 2);
    EXPECT_TRUE(!held.Get() || held.Get()->IsRemoved()) << "gone after three phases";
    // 0.6 s of life: 35 late ticks (one either way as the float count falls) of 5 each.
    EXPECT_NEAR(Lost(onLine), 35.0f * 5.0f, 5.0f * 1.01f);
    EXPECT_FLOAT_EQ(Lost(second), Lost(onLine)) << "every monster on the line";
    EXPECT_FLOAT_EQ(Lost(blue), 0.0f) << "the red twin never damages blue monsters";
    EXPECT_EQ(achievements->redHits, std::vector<int>{2}) << "the distinct monsters it touched";
}

TEST_F(TowerTwinTest, NothingIsLeftAfterASaleOrARestart) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "sale");
        TearDownTowers();
        TowerTwin* a = Twin(0);
        TowerTwin* b = Twin(1);
        Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1.5f, 0, 0), 1.0e6f);
        ASSERT_GT(FramesUntil([&] { return !Beams().empty(); }, 60), 0);
        TowerBulletTwin1* beam = Beams().front();
        Tower* other = beam->COParentTower() == a ? static_cast<Tower*>(b) : a;
        const engine::Handle<TowerBulletBase> held(beam);
        const engine::Handle<TowerTwin> left(beam->COParentTower() == a ? a : b);
        if (restart) {
            towers->RestartStage();
        } else {
            other->SellTower();
        }
        const float lost = Lost(m);
        Step();
        EXPECT_TRUE(!held.Get() || held.Get()->IsRemoved()) << "the beam ends with the pair";
        EXPECT_FLOAT_EQ(Lost(m), lost) << "and hits nothing more";
        if (!restart) {
            ASSERT_TRUE(left.Get());
            EXPECT_EQ(left.Get()->NumConnections(), 0u) << "the sold partner's link is dropped";
        }
        EXPECT_LE(towers->NumTwinTowers(), 1);
        Remove(m);
    }
}

} // namespace
} // namespace towers_test
