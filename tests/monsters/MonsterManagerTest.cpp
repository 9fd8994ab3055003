/*
 * Tests the monster manager: its range and segment questions, the walk that steps the monsters,
 * and the pool that takes them back. Questions asked outside a sub-step scan the active list,
 * while those asked after the walk inside a sub-step are answered from a grid. The last three
 * tests ask the same questions both ways, before Step and from a callback on the logic manager's
 * late event, and require equal answers. They use monsters whose own step does nothing, so both
 * ways see the same places.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/math/SameBits.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "towers/Tower.h"
#include "tests/monsters/MonstersFixture.h"

using namespace monsters_test;
using engine::Vector3;
using Pairs = std::vector<MonsterManager::CMonsterDistPair>;

namespace {

// Counts its logic steps; can be told to leave play during its own step.
class CountingMonster : public Monster {
public:
    int steps = 0;
    bool dieInStep = false;
    bool startDyingInStep = false;
    bool endDyingInStep = false;
    // The count goes up first, so the step in which a monster leaves is counted too. The flags are
    // cleared at the end, so each request works once: a monster that starts dying here can be
    // stepped again in the same walk without asking a second time.
    void MyLogicUpdate() override {
        ++steps;
        if (dieInStep) DestroyAndRemoveFromManager();
        if (startDyingInStep) MonsterManager::instance->EvMonsterStartDying(this);
        if (endDyingInStep) MonsterManager::instance->EvMonsterEndDying(this);
        startDyingInStep = endDyingInStep = dieInStep = false;
    }
};

// Stands where it was put: its logic step does nothing.
class StillMonster : public Monster {
public:
    // Without a step of its own the monster cannot move between a scan taken before Step and the
    // grid's answer inside it.
    void MyLogicUpdate() override {}
};

// Keeps the order and drops the distances, so comparing two results also compares their order.
std::vector<const Monster*> Monsters(const Pairs& pairs) {
    std::vector<const Monster*> out;
    for (const auto& p : pairs) out.push_back(p.m_COObj);
    return out;
}

} // namespace

// A tower that only carries its colour (no template data, no set-up).
class ColourTower : public Tower {
public:
    void Awake() override {}
    void Start() override {}
};

class MonsterManagerTest : public MonstersTest {
protected:
    // A monster standing still at a ground point, at a path position.
    Monster* At(const Vector3& p, float splinePos = 0.0f, float radius = 0.5f,
                Monster::EMonsterType type = Monster::MONSTER_RED) {
        // No path and no speed keep the monster where it is put. Monsters enter the list in the
        // order of the At calls, and several checks rely on that.
        Monster* m = MakeMonster(nullptr, {.speed = 0.0f, .radius = radius, .type = type});
        m->SetPosition(p);
        m->SetSplinePos(splinePos);
        return m;
    }
    Tower* MakeTower(Tower::ETowerType type) {
        Tower* t = world.CreateGameObject("Tower")->AddComponent<ColourTower>();
        t->SetTowerType(type);
        return t;
    }
};

TEST_F(MonsterManagerTest, RangeIsStrictlyInsideRadiusPlusRangeOnTheGround) {
    // Radius 0.5 + range 1.5: in range strictly below 2 on the ground; height plays no part.
    Monster* edge = At({2, 0, 0});
    Monster* inside = At({0, 0, -1.999f});
    Monster* high = At({1, 50, 1});
    Monster* far = At({0, 0, 3});
    Pairs found;
    // The question is asked from y -7 and `high` stands at y 50, yet it is found, because only x
    // and z count. Its distance is given squared: 1 + 1 = 2.
    manager->GetMonstersInRange(found, Vector3(0, -7, 0), 1.5f);
    EXPECT_EQ(Monsters(found), (std::vector<const Monster*>{inside, high}));
    EXPECT_FLOAT_EQ(found[1].m_fDist, 2.0f) << "the squared ground distance";
    manager->GetMonstersInRangePoint(found, Vector3(), 1.5f);
    EXPECT_EQ(found.size(), 2u);
    (void)far;

    high->SetHasPassedPool(true);
    manager->GetMonstersInRangeNotPaseedHealthpool(found, Vector3(), 1.5f);
    EXPECT_EQ(Monsters(found), (std::vector<const Monster*>{inside}));

    // The nearest monster counts height.
    EXPECT_EQ(manager->GetClosestMonster(Vector3(1, 50, 1.5f)), high);
    // With height counted, `high` is about 50 away and `edge` about 1.4. On the ground alone
    // `high` would win at distance 0.
    EXPECT_EQ(manager->GetClosestMonster(Vector3(1, 0, 1)), edge);
    Pairs stale{{0.0f, inside}};
    manager->GetMonstersInRange(stale, Vector3(100, 0, 100), 1.0f);
    EXPECT_TRUE(stale.empty()) << "the caller's list is emptied first";
}

TEST_F(MonsterManagerTest, SortedQueriesPutTheFurthestAlongFirstAndTheTowerPicksByColour) {
    Monster* a = At({0, 0, 0}, 0.2f);
    Monster* b = At({0.5f, 0, 0}, 0.7f, 0.5f, Monster::MONSTER_BLUE);
    Monster* c = At({-0.5f, 0, 0}, 0.5f);
    Monster* d = At({0, 0, 0.5f}, 0.7f);
    Pairs found;
    manager->GetMonstersInRange(found, Vector3(), 1.0f);
    EXPECT_EQ(Monsters(found), (std::vector<const Monster*>{a, b, c, d})) << "list order";
    manager->GetMonstersInRangeSorted(found, Vector3(), 1.0f);
    ASSERT_EQ(found.size(), 4u);
    // b and d share 0.7, and which of them comes first is left open here, so only the positions
    // are checked.
    EXPECT_FLOAT_EQ(found[0].m_COObj->SplinePos(), 0.7f);
    EXPECT_FLOAT_EQ(found[1].m_COObj->SplinePos(), 0.7f);
    EXPECT_EQ(found[2].m_COObj, c);
    EXPECT_EQ(found[3].m_COObj, a);

    Tower* red = MakeTower(Tower::TOWER_RED);
    Tower* blue = MakeTower(Tower::TOWER_BLUE);
    Tower* both = MakeTower(Tower::TOWER_RED_BLUE);
    manager->GetMonstersInRangeSorted(found, Vector3(), 1.0f, red);
    EXPECT_EQ(Monsters(found), (std::vector<const Monster*>{d, c, a}));
    manager->GetMonstersInRangeSorted(found, Vector3(), 1.0f, blue);
    EXPECT_EQ(Monsters(found), (std::vector<const Monster*>{b}));
    EXPECT_EQ(manager->GetMonsterInRangeClosestToEndPath(Vector3(), 1.0f, both), b) << "the first entered on a tie";
    EXPECT_EQ(manager->GetMonsterInRangeClosestToEndPath(Vector3(), 1.0f, red), d);
    EXPECT_EQ(manager->GetMonsterInRangeClosestToEndPath(Vector3(50, 0, 0), 1.0f, both), nullptr);
    EXPECT_TRUE(manager->IstMonsterInRange(Vector3(), 1.0f, blue));
    EXPECT_FALSE(manager->IstMonsterInRange(Vector3(3, 0, 0), 1.0f, blue));

    // A search that began with a best position of 0 and asked for something larger would miss this
    // monster.
    Monster* start = At({10, 0, 10}, 0.0f);
    EXPECT_EQ(manager->GetMonsterInRangeClosestToEndPath(Vector3(10, 0, 10), 0.1f, red), start)
        << "a monster at path position 0 can be chosen";
}

TEST_F(MonsterManagerTest, SegmentQueriesIncludeTheCircleEdge) {
    Monster* touching = At({1, 0, 0.5f}); // radius 0.5, exactly on the segment's side
    Monster* missing = At({2, 0, 0.5001f});
    Monster* beyondEnd = At({3.5f, 0, 0}); // 0.5 past the end
    Monster* pastEnd = At({3.51f, 0, 0});
    Pairs found;
    // The segment falls from y 4 to y -4, and height is ignored again. Unlike the range questions,
    // a circle that just touches counts: 3.5 is 0.5 past the end, exactly the radius, while 3.51
    // is too far.
    manager->GetMonstersRayCollision(found, Vector3(0, 4, 0), Vector3(3, -4, 0));
    EXPECT_EQ(Monsters(found), (std::vector<const Monster*>{touching, beyondEnd}));
    // The entry carries 0 rather than a measured distance; this monster's centre is 0.5 from the
    // segment.
    EXPECT_EQ(found[0].m_fDist, 0.0f);
    (void)missing;
    (void)pastEnd;

    // This check looks through the list it is given, not the manager's own. `found` holds
    // `beyondEnd` at 3.5, which lies on this segment; an empty list gives false.
    EXPECT_TRUE(manager->CheckMonstersRayCollision(found, Vector3(3, 0, 0), Vector3(4, 0, 0)));
    EXPECT_FALSE(manager->CheckMonstersRayCollision(found, Vector3(0, 0, 5), Vector3(4, 0, 5)));
    EXPECT_FALSE(manager->CheckMonstersRayCollision(Pairs{}, Vector3(), Vector3(1, 0, 0)));
    // A segment of no length is its start point.
    EXPECT_TRUE(
        MonsterManager::CircleLineSegmentIntersection(Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 1), 1.0f));
    EXPECT_FALSE(
        MonsterManager::CircleLineSegmentIntersection(Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 2), 1.0f));

    engine::LogCapture cap;
    // Start and end are the same point, so there is no direction to project on: the call logs an
    // error and returns a zero vector. On the real segment below, from (0, 0) to (4, 0), the point
    // (1, 3) projects to x 1.
    const engine::Vector2 p = MonsterManager::ClosestPoint({1, 1}, {1, 1}, {3, 3});
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Invalid segment length"), 1);
    const engine::Vector2 q = MonsterManager::ClosestPoint({0, 0}, {4, 0}, {1, 3});
    EXPECT_FLOAT_EQ(q.x, 1.0f);
}

TEST_F(MonsterManagerTest, WalkGivesEveryMonsterOneStepWhateverLeavesDuringIt) {
    auto* first = MakeMonster<CountingMonster>(nullptr);
    auto* second = MakeMonster<CountingMonster>(nullptr);
    auto* third = MakeMonster<CountingMonster>(nullptr);
    auto* boss = MakeMonster<CountingMonster>(nullptr);
    boss->SetIsBoss(true);
    // `first` and `second` leave the active list while it is being walked, and `third` and `boss`
    // behind them must still get their step. `second` is stepped once among the living and once
    // among the dying, which come afterwards. Of the four monsters two stay active.
    first->dieInStep = true;
    second->startDyingInStep = true;
    manager->UpdateMonsters();
    EXPECT_EQ(first->steps, 1);
    EXPECT_EQ(second->steps, 2) << "a boss that starts dying also gets its step as a dying boss";
    EXPECT_EQ(third->steps, 1);
    EXPECT_EQ(boss->steps, 1);
    EXPECT_EQ(manager->NumMonsters(), 2);
    EXPECT_EQ(manager->NumMonstersDying(), 1);

    auto* dyingToo = MakeMonster<CountingMonster>(nullptr);
    // Now the dying list changes while it is walked: `second` ends its dying in its own step, and
    // `dyingToo` behind it must not be skipped. `second` had two steps before, so it reaches
    // three.
    manager->EvMonsterStartDying(dyingToo);
    second->endDyingInStep = true;
    manager->UpdateMonsters();
    EXPECT_EQ(second->steps, 3);
    EXPECT_EQ(dyingToo->steps, 1) << "the next dying boss still gets its step";
    EXPECT_EQ(manager->NumMonstersDying(), 1);
    EXPECT_EQ(first->steps, 1) << "a pooled monster is not stepped";
}

TEST_F(MonsterManagerTest, RestartPoolsOrdinaryMonstersOldestFirstAndDestroysBosses) {
    RNS* path = MakePath("Path", {{0, 0, 0}, {10, 0, 0}});
    std::vector<Monster*> made;
    for (int i = 0; i < 5; ++i) {
        Monster* m = manager->CreateMonster("MonsterTestPlain", Vector3(static_cast<float>(i), 0, 0),
                                            engine::Quaternion::Identity());
        ASSERT_NE(m, nullptr);
        m->SetSpline(path);
        // CreateMonster makes or reuses an object but does not enter it; EvCreateMonster puts it
        // in the active list.
        manager->EvCreateMonster(m);
        made.push_back(m);
    }
    MonsterBoss* boss = MakeMonster<MonsterBoss>(path);
    const engine::Handle<engine::GameObject> bossObject(boss->gameObject());
    // One boss is put in the dying list, so the restart has to clear both lists.
    manager->EvMonsterStartDying(boss);
    Step(1);
    manager->RestartStage();
    EXPECT_EQ(manager->NumMonsters(), 0);
    EXPECT_EQ(manager->NumMonstersDying(), 0);
    ASSERT_EQ(manager->MonsterNotActiveList().size(), 5u);
    Step(1);
    EXPECT_FALSE(bossObject) << "a boss is destroyed, never pooled";
    for (Monster* m : made) EXPECT_FALSE(m->gameObject()->activeSelf());

    // Pooled last to first, reused oldest first.
    for (int i = 4; i >= 0; --i) {
        // The pool was filled in the order 4, 3, 2, 1, 0, so the first call returns monster 4.
        // Each reuse takes its monster out of the pool, which is empty after the loop.
        Monster* m = manager->CreateMonster("MonsterTestPlain", Vector3(), engine::Quaternion::Identity());
        EXPECT_EQ(m, made[static_cast<size_t>(i)]);
        EXPECT_TRUE(m->gameObject()->activeSelf());
    }

    // Leaving play twice, or entering twice, keeps one entry.
    Monster* m = made[0];
    manager->EvCreateMonster(m);
    manager->EvCreateMonster(m);
    EXPECT_EQ(manager->NumMonsters(), 1);
    manager->EvKillMonster(m);
    manager->EvKillMonster(m);
    EXPECT_EQ(manager->MonsterNotActiveList().size(), 1u);

    engine::LogCapture cap;
    // The unknown name finds no template, and the one pooled monster is neither handed out in its
    // place nor lost.
    EXPECT_EQ(manager->CreateMonster("NoSuchMonsterTemplate", Vector3(), engine::Quaternion::Identity()), nullptr);
    EXPECT_EQ(manager->MonsterNotActiveList().size(), 1u) << "a failed creation keeps the pool";
}

TEST_F(MonsterManagerTest, StageEventsReachEveryActiveMonster) {
    RNS* path = MakePath("Path", {{0, 0, 0}, {10, 0, 0}});
    std::vector<Monster*> walkers;
    for (int i = 0; i < 3; ++i) walkers.push_back(MakeMonster(path, {.armor = 5.0f}));
    Step(1);
    manager->EvPowerupSlow(2.0f, 0.5f);
    manager->EvEarthquake(2.0f);
    // No step lies between the events and these checks, so the target armour is read: 5 less the
    // earthquake's 2 is 3.
    for (Monster* m : walkers) {
        EXPECT_FLOAT_EQ(m->CloudSlow().m_fSlow, 0.5f);
        EXPECT_FLOAT_EQ(m->DestArmor(), 3.0f);
    }
    manager->EvEndGame();
    for (Monster* m : walkers) EXPECT_EQ(m->MonsterState(), Monster::END_GAME);

    manager->SaveGame();
    // The default of -1 tells a missing count from a saved one. Keys are numbered from 0, so three
    // monsters use 0 to 2 and there is no 3. The key's spelling has to match what SaveGame writes.
    EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure("NumOfMonsters", -1), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlayerPrefsWrapper::HasKeySecure("ActiveMoster" + std::to_string(i))) << i;
    EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure("ActiveMoster3"));
}

// Between the walk and the end of a sub-step the range and segment questions are answered from a
// grid of the monsters' positions: every answer (members, order, distances, the choice among
// equals) must be the one the plain scan gives, for odd monsters and odd questions too, and a
// monster that leaves during the sub-step is gone from the next answer.
TEST_F(MonsterManagerTest, QueriesInsideASubStepAnswerAsTheScanDoes) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    engine::Random rng(11);
    std::vector<Monster*> all;
    const auto add = [&](const Vector3& p, float splinePos, float radius, Monster::EMonsterType type) {
        Monster* m = MakeMonster<StillMonster>(nullptr, {.speed = 0.0f, .radius = radius, .type = type});
        m->SetPosition(p);
        m->SetSplinePos(splinePos);
        // A monster's index in `all` is its order of entry and serves as its name in the written
        // answers.
        all.push_back(m);
    };
    for (int i = 0; i < 120; ++i) {
        // Crowded along two roads, positions on the path often equal (ties), mixed colours.
        const bool road = i % 2 == 0;
        const Vector3 p = road ? Vector3(rng.NextRange(-10.0f, 10.0f), 0.0f, 1.0f + rng.NextRange(-0.3f, 0.3f))
                               : Vector3(-4.0f + rng.NextRange(-0.3f, 0.3f), 0.0f, rng.NextRange(-6.0f, 6.0f));
        // i % 7 gives seven path positions, 0 to 0.6, for 120 monsters, which makes the ties; one
        // monster in three is blue.
        add(p, static_cast<float>(i % 7) * 0.1f, rng.NextRange(0.1f, 0.8f),
            i % 3 ? Monster::MONSTER_RED : Monster::MONSTER_BLUE);
    }
    add({2.0f, 0.0f, 1.0f}, 0.5f, 0.4f, Monster::MONSTER_RED); // same spot, same path position
    add({2.0f, 0.0f, 1.0f}, 0.5f, 0.4f, Monster::MONSTER_RED);
    // Its path position of 0.9 would put it at the front of a sorted answer, so a false hit on the
    // NaN place would show clearly.
    add({kNaN, 0.0f, 0.0f}, 0.9f, 0.5f, Monster::MONSTER_RED);
    add({40.0f, 0.0f, -30.0f}, 0.9f, 0.5f, Monster::MONSTER_RED);  // far off the roads
    add({30.0f, 0.0f, 30.0f}, 0.2f, -0.6f, Monster::MONSTER_BLUE); // a negative radius reaches as far
    // This last monster and number 5 have passed the pool, so the filtered question has something
    // to leave out.
    all.back()->SetHasPassedPool(true);
    all[5]->SetHasPassedPool(true);
    Tower* red = MakeTower(Tower::TOWER_RED);
    Tower* blue = MakeTower(Tower::TOWER_BLUE);

    struct Point {
        Vector3 at;
        float range;
    };
    // The hand-picked questions include zero, negative, infinite and NaN ranges and a NaN place.
    // Those at (30, 30) meet the monster of radius -0.6: radius plus range is -1.1 and -0.1, and
    // both ways of answering must treat such a negative reach alike.
    std::vector<Point> points = {{{2, 0, 1}, 0.0f},    {{2, 0, 1}, 0.3f},   {{-4, 0, 0}, 2.5f},  {{0, 0, 0}, 15.0f},
                                 {{30, 0, 30}, -0.5f}, {{30, 0, 30}, 0.5f}, {{0, 0, 0}, kInf},   {{0, 0, 0}, kNaN},
                                 {{kNaN, 0, 0}, 1.0f}, {{5, 0, 1}, -1.0f},  {{40, 0, -30}, 1.0f}};
    for (int i = 0; i < 60; ++i)
        points.push_back({{rng.NextRange(-12.0f, 12.0f), 0.0f, rng.NextRange(-8.0f, 8.0f)}, rng.NextRange(0.0f, 1.5f)});
    std::vector<std::pair<Vector3, Vector3>> segments = {
        {{-10, 0, 1}, {10, 0, 1}}, {{2, 0, 1}, {2, 0, 1}}, {{-4, 0, -6}, {-4, 0, 6}}, {{0, 0, 0}, {kNaN, 0, 0}}};
    for (int i = 0; i < 30; ++i)
        segments.push_back({{rng.NextRange(-12.0f, 12.0f), 0.0f, rng.NextRange(-8.0f, 8.0f)},
                            {rng.NextRange(-12.0f, 12.0f), 0.0f, rng.NextRange(-8.0f, 8.0f)}});

    // Every answer, written out so two runs compare as text. The sorted answer with copies holds
    // the sorted answer's monsters, and the grid's copies hold the monsters' own values.
    unsigned long long copiesBuild = 0;
    // Asks the whole set in whichever way the manager answers at the moment, so one lambda serves
    // for both the scan and the grid. It also updates `copiesBuild` as a side effect.
    const auto answers = [&] {
        std::vector<std::string> out;
        Pairs found;
        std::vector<MonsterManager::CMonsterInReach> copies;
        const auto text = [&](const char* what, size_t i) {
            std::string line = std::string(what) + " " + std::to_string(i) + ":";
            // Each entry is a monster's index and its distance, in answer order, so a change of
            // member, order or distance changes the line.
            for (const auto& p : found)
                line += " " + std::to_string(std::find(all.begin(), all.end(), p.m_COObj) - all.begin()) + "@" +
                        std::to_string(p.m_fDist);
            out.push_back(line);
        };
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& q = points[i];
            manager->GetMonstersInRange(found, q.at, q.range);
            text("in range", i);
            manager->GetMonstersInRangeNotPaseedHealthpool(found, q.at, q.range);
            text("not passed", i);
            manager->GetMonstersInRangeSorted(found, q.at, q.range);
            text("sorted", i);
            // A build of 0 means an answer without copies, as the scan gives; otherwise each entry
            // points to its copy. `found` must still hold the plain sorted answer here, since the
            // copies are compared with it.
            const unsigned long long build = manager->GetMonstersInRangeSortedCopies(copies, q.at, q.range);
            EXPECT_EQ(copies.size(), found.size()) << "point " << i;
            for (size_t k = 0; k < copies.size() && k < found.size(); ++k) {
                EXPECT_EQ(copies[k].m_COObj, found[k].m_COObj) << "point " << i;
                EXPECT_EQ(copies[k].m_pCopy != nullptr, build != 0) << "point " << i;
                if (!copies[k].m_pCopy) continue;
                const MonsterManager::CMonsterCopy& c = *copies[k].m_pCopy;
                const Monster* m = c.monster;
                const Vector3 p = m->Position();
                EXPECT_TRUE(m == copies[k].m_COObj && engine::SameBits(c.x, p.x) && engine::SameBits(c.y, p.y) &&
                            engine::SameBits(c.z, p.z) && engine::SameBits(c.radius, m->Radius()) &&
                            engine::SameBits(c.at, m->SplinePos()) && c.type == m->MonsterType &&
                            c.serial == m->HitSerial() && c.stamp == m->LifeStamp())
                    << "point " << i;
            }
            // The last build that had copies is kept, so that the callback can ask whether it
            // still stands.
            if (build != 0) copiesBuild = build;
            // The leftover entry shows that the call empties the caller's list, though its answer
            // is the returned monster.
            Pairs scratch{{0.0f, all[0]}};
            const Monster* first = manager->GetFirstMonsterInRangeSorted(scratch, q.at, q.range);
            EXPECT_TRUE(scratch.empty());
            EXPECT_EQ(first, found.empty() ? nullptr : found.front().m_COObj)
                << "the sorted answer's first, point " << i;
            // When no monster is found the search ends at 125, the size of `all`, so an empty
            // answer has its own text.
            out.push_back("first " + std::to_string(i) + ": " +
                          std::to_string(std::find(all.begin(), all.end(), first) - all.begin()));
            for (const Tower* t : {red, blue}) {
                manager->GetMonstersInRangeSorted(found, q.at, q.range, t);
                text(t == red ? "red sorted" : "blue sorted", i);
                const Monster* closest = manager->GetMonsterInRangeClosestToEndPath(q.at, q.range, t);
                out.push_back("closest " + std::to_string(i) + ": " +
                              std::to_string(std::find(all.begin(), all.end(), closest) - all.begin()) +
                              (manager->IstMonsterInRange(q.at, q.range, t) ? " any" : " none"));
            }
        }
        for (size_t i = 0; i < segments.size(); ++i) {
            manager->GetMonstersRayCollision(found, segments[i].first, segments[i].second);
            text("segment", i);
        }
        return out;
    };

    const std::vector<std::string> scanned = answers();
    std::vector<std::string> inStep, afterLeaving;
    bool gridUsed = false;
    // Number 40 stands on a road within 15 of the origin, so at least the widest questions contain
    // it before it leaves.
    Monster* leaver = all[40];
    int sub = 0;
    // The callback uses locals of this test by reference, so it is taken off the event before they
    // go out of scope. The counter makes it act in the first sub-step alone, and the check after
    // Step requires that there was just one.
    const engine::Callback<> probe = engine::Callback<>::Bind(&sub, [&] {
        if (sub++ > 0) return;
        copiesBuild = 0;
        inStep = answers();
        gridUsed = manager->UsesGridNow();
        EXPECT_TRUE(manager->CopiesStand(copiesBuild)) << "the grid answered with copies, and stands";
        manager->RemoveMonster(leaver);
        EXPECT_FALSE(manager->CopiesStand(copiesBuild)) << "a change of the list ends the copies";
        // The copies have ended, yet the questions must still be answered, now without the monster
        // that left.
        afterLeaving = answers();
    });
    LogicManager::EventLogicLateUpdate += probe;
    Step();
    LogicManager::EventLogicLateUpdate -= probe;
    ASSERT_EQ(sub, 1);
    EXPECT_TRUE(gridUsed) << "the sub-step's late event is answered from the grid";
    EXPECT_FALSE(manager->UsesGridNow()) << "outside a sub-step every monster is scanned";
    ASSERT_EQ(inStep.size(), scanned.size());
    for (size_t i = 0; i < scanned.size(); ++i) EXPECT_EQ(inStep[i], scanned[i]);
    const std::vector<std::string> scannedAfter = answers();
    ASSERT_EQ(afterLeaving.size(), scannedAfter.size());
    for (size_t i = 0; i < scannedAfter.size(); ++i) EXPECT_EQ(afterLeaving[i], scannedAfter[i]);
    EXPECT_NE(afterLeaving, inStep) << "the monster that left was in some answers";
}

// Between sub-steps monsters overtake each other without the active list changing: the grid's
// furthest-first order follows them, and its answers stay those of the scan.
TEST_F(MonsterManagerTest, TheGridsOrderFollowsMonstersThatOvertakeBetweenSubSteps) {
    std::vector<Monster*> all;
    constexpr int kCount = 48;
    for (int i = 0; i < kCount; ++i) {
        Monster* m = MakeMonster<StillMonster>(nullptr, {.speed = 0.0f, .radius = 0.4f});
        // Monsters stand 0.25 apart and a question reaches 1.2 + 0.4 = 1.6, so one asked in the
        // middle of the row finds 13 of them: one at its centre and six on each side.
        m->SetPosition(Vector3(0.25f * static_cast<float>(i), 0.0f, 0.0f));
        m->SetSplinePos(0.01f * static_cast<float>(i));
        all.push_back(m);
    }
    const auto answers = [&] {
        std::vector<std::vector<const Monster*>> out;
        Pairs found;
        for (int q = 0; q < 12; ++q) {
            manager->GetMonstersInRangeSorted(found, Vector3(1.0f * static_cast<float>(q), 0.0f, 0.0f), 1.2f);
            out.push_back(Monsters(found));
        }
        return out;
    };
    std::vector<std::vector<const Monster*>> inStep;
    bool gridUsed = false;
    const engine::Callback<> probe = engine::Callback<>::Bind(&gridUsed, [&] {
        inStep = answers();
        gridUsed = manager->UsesGridNow();
    });
    LogicManager::EventLogicLateUpdate += probe;
    // Sub-step one: the order of the list; then the back half overtakes the front half, and
    // then a few swap places with their neighbours, two of them onto the same place.
    const std::vector<std::function<void()>> reorders = {
        [] {},
        [&] {
            // Shifts the positions by half the count: monster 0 gets 0.24 and monster 24 gets 0.
            for (int i = 0; i < kCount; ++i)
                all[i]->SetSplinePos(0.01f * static_cast<float>((i + kCount / 2) % kCount));
        },
        [&] {
            for (int i = 0; i + 1 < kCount; i += 5) {
                const float a = all[i]->SplinePos();
                all[i]->SetSplinePos(all[i + 1]->SplinePos());
                all[i + 1]->SetSplinePos(a);
            }
            // After the shift and the swap monster 30 holds 0.07, and monster 7 now joins it
            // there.
            all[7]->SetSplinePos(all[30]->SplinePos());
        }};
    for (size_t step = 0; step < reorders.size(); ++step) {
        // The reorder comes first, then the scan, then the step, so both answers are for the same
        // positions. No monster enters or leaves, so the grid has to notice the new order without
        // a change of the list.
        reorders[step]();
        const auto scanned = answers();
        // Cleared so that each sub-step has to show anew that the grid was used.
        gridUsed = false;
        Step();
        EXPECT_TRUE(gridUsed) << "sub-step " << step;
        EXPECT_EQ(inStep, scanned) << "sub-step " << step;
    }
    LogicManager::EventLogicLateUpdate -= probe;
}

// 0 and -0 are one path place: among monsters there the grid's answer is the one entered first,
// as the scan's, though 0 sorts before -0 in the grid's order.
TEST_F(MonsterManagerTest, TheGridTakesZeroAndMinusZeroForOnePlace) {
    constexpr int kCount = 40;
    std::vector<Monster*> all;
    for (int i = 0; i < kCount; ++i) {
        Monster* m = MakeMonster<StillMonster>(nullptr, {.speed = 0.0f, .radius = 0.4f});
        const bool near = i < 2;
        // Two monsters stand at the origin, within reach of the question; the other 38 begin at x
        // 12, z 10 and are out of reach.
        m->SetPosition(near ? Vector3(0.0f, 0.0f, 0.0f) : Vector3(10.0f + static_cast<float>(i), 0.0f, 10.0f));
        // For floats -0.0 == 0.0 holds although their bits differ. The first monster to enter gets
        // -0, so taking the front of the grid's order as it stands would give the second one.
        m->SetSplinePos(i == 0 ? -0.0f : near ? 0.0f : 0.5f);
        all.push_back(m);
    }
    Tower* red = MakeTower(Tower::TOWER_RED);
    const auto answers = [&] {
        std::vector<const Monster*> out;
        Pairs scratch;
        for (int q = 0; q < 10; ++q) {
            out.push_back(manager->GetMonsterInRangeClosestToEndPath(Vector3(0.1f, 0.0f, 0.0f), 1.0f, red));
            out.push_back(manager->GetFirstMonsterInRangeSorted(scratch, Vector3(0.1f, 0.0f, 0.0f), 1.0f));
        }
        return out;
    };
    const std::vector<const Monster*> scanned = answers();
    // Pins down the expected monster itself, so that the comparison at the end cannot pass with
    // both ways giving the same wrong one.
    ASSERT_EQ(scanned.front(), all[0]) << "the scan takes the first entered";
    std::vector<const Monster*> inStep;
    bool gridUsed = false;
    const engine::Callback<> probe = engine::Callback<>::Bind(&gridUsed, [&] {
        inStep = answers();
        gridUsed = manager->UsesGridNow();
    });
    LogicManager::EventLogicLateUpdate += probe;
    Step();
    LogicManager::EventLogicLateUpdate -= probe;
    EXPECT_TRUE(gridUsed);
    EXPECT_EQ(inStep, scanned);
}
