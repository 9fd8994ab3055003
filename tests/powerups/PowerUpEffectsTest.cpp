// The effects' arithmetic: meteors, the crasher, the storm cloud, the tornado, the timed effects
// (earthquake, money rain, meteor shower) and the steering.
#include "PowerUpsFixture.h"

#include "effects/LifeTime.h"
#include "monsters/GoToRandPath.h"
#include "monsters/ReturnToRandPath.h"
#include "powerups/MonsterCrasher.h"
#include "powerups/PowerUpMeteor.h"
#include "powerups/StormCloud.h"
#include "powerups/Tornado.h"

using namespace powerups_test;
using engine::Vector3;

namespace {

// Runs the power-up effects frame by frame in the fixture's world and compares armor, positions,
// timers and events with figures worked out by hand. Meteors, crashers and steered effects are
// created directly through the helpers below, whereas the timed effects start from a caught item
// and are read back through the manager. Monsters stand still at chosen distances, so each
// expected armor value follows from power, range and order of contact. Input events take effect on
// the next Step, which is why a Step often separates an event from the check that depends on it.
class PowerUpEffectsTest : public PowerUpsTest {
protected:
    // The landing point is taken from where the object stands, so the position goes into
    // Instantiate and SetStartEnd follows. The z of its first argument is the top edge, here 5.
    PowerUpMeteor* MakeMeteor(const Vector3& at) {
        engine::GameObject* go = world.Instantiate("PUMeteor", at, engine::Quaternion::Identity());
        auto* m = go->GetComponent<PowerUpMeteor>();
        m->SetStartEnd(Vector3(8.89f, 0.0f, 5.0f), PowerUpManager::kMeteorAngle);
        return m;
    }
    // SetSpline does the placing: it follows forks forward and puts the crasher at the end of the
    // path it arrives on, before a frame has run. A null path is accepted and leaves the crasher
    // dying.
    MonsterCrasher* MakeCrasher(RNS* path, float health = 10.0f) {
        engine::GameObject* go = world.Instantiate("PUCrasher");
        auto* c = go->GetComponent<MonsterCrasher>();
        c->_Health = health;
        c->SetSpline(path);
        return c;
    }
    // The effect takes its target from the pointer when it is created, so the pointer is moved and
    // a frame run first. No frame follows the creation, which lets a test see the untouched
    // starting state.
    template <class T>
    T* MakeSteered(const char* templateName, const engine::Vector2& releasePixel) {
        rt.input().events().MouseMove(releasePixel);
        Step();
        engine::GameObject* go = world.Instantiate(templateName);
        return go->GetComponent<T>();
    }
    // Builds the text of a recorded event, the word followed by the kind's number, and must match
    // the fixture's format exactly or the counts come out as 0.
    static std::string Ev(const char* what, PowerUpStage::EPowerUp kind) {
        return std::string(what) + " " + std::to_string(kind);
    }
};

// ---------------------------------------------------------------------------------------------
// Meteors

TEST_F(PowerUpEffectsTest, AMeteorStartsElevenUnitsAwayUpperRightOrNowhereOnTheBaseDepth) {
    // Unit direction from the landing point to the start; times 11 it gives the offset expected in
    // each row.
    const float c = std::cos(PowerUpManager::kMeteorAngle), s = std::sin(PowerUpManager::kMeteorAngle);
    struct Row {
        Vector3 at;
        Vector3 dest;
        Vector3 start;
    };
    // A point on or above the edge at z = 5 is pulled to 0.1 below it: z = 7 lands at 4.9. A point
    // just under the edge stays put, so 4.95 remains 4.95 although it lies above 4.9.
    const Row rows[] = {
        {Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(11 * c, 0, 11 * s)},
        {Vector3(1, 0, 4.95f), Vector3(1, 0, 4.95f), Vector3(1 + 11 * c, 0, 4.95f + 11 * s)},
        {Vector3(2, 0, 5.0f), Vector3(2, 0, 4.9f), Vector3(2 + 11 * c, 0, 4.9f + 11 * s)}, // on the top edge
        {Vector3(2, 0, 7.0f), Vector3(2, 0, 4.9f), Vector3(2 + 11 * c, 0, 4.9f + 11 * s)}, // above it
    };
    for (const Row& r : rows) {
        PowerUpMeteor* m = MakeMeteor(r.at);
        EXPECT_TRUE(Near(m->DestPos(), r.dest, 1e-3f)) << r.at.z;
        EXPECT_TRUE(Near(m->StartPos(), r.start, 1e-3f)) << r.at.z;
    }
    // The base depth itself: no direction (zero, not NaN); beyond it the meteor comes from the
    // lower left.
    PowerUpMeteor* flat =
        world.Instantiate("PUMeteor", Vector3(0, 0, 5), engine::Quaternion::Identity())->GetComponent<PowerUpMeteor>();
    // The edge is raised to 9 here; with the usual 5 the point would be pulled down to 4.9 and the
    // case without a direction would never arise.
    flat->SetStartEnd(Vector3(8.89f, 0, 9.0f), PowerUpManager::kMeteorAngle);
    EXPECT_TRUE(Near(flat->StartPos(), flat->DestPos()));
    PowerUpMeteor* beyond =
        world.Instantiate("PUMeteor", Vector3(0, 0, 6), engine::Quaternion::Identity())->GetComponent<PowerUpMeteor>();
    beyond->SetStartEnd(Vector3(8.89f, 0, 9.0f), PowerUpManager::kMeteorAngle);
    EXPECT_TRUE(Near(beyond->StartPos(), Vector3(-11 * c, 0, 6 - 11 * s), 1e-3f));
    Step();
    EXPECT_EQ(flat->MeteorState(), PowerUpMeteor::FADE_OUT) << "lands at its first step";
}

// The strike has power 4 and range 1. The monster at 0.5 goes from 4 to 0, the one about 0.63 away
// from 9 to 5, and the one at 1.5 is out of reach because 1 + 0.1 is the limit. Only the kill
// counts towards the achievement, hence 1 and not 2.
TEST_F(PowerUpEffectsTest, AMeteorHitsEveryMonsterInItsRangeAndShakesTheCamera) {
    Monster* close = StandingMonster(Vector3(0.5f, 0, 0), 4.0f); // killed by the 4 power
    Monster* wounded = StandingMonster(Vector3(-0.6f, 0, 0.2f), 9.0f);
    Monster* far = StandingMonster(Vector3(0, 0, 1.5f), 9.0f); // beyond range 1 (+ radius 0.1)
    PowerUpMeteor* m = MakeMeteor(Vector3::Zero());
    // One frame is run so that the shadow is measured with the meteor already on its way.
    Step();
    // The shadow closes in on the landing point as the meteor comes.
    const float before = (m->ShadowPos() - m->DestPos()).magnitude();
    ASSERT_TRUE(StepUntil([&] { return m->MeteorState() == PowerUpMeteor::FADE_OUT; }, Frames(3.0f)));
    EXPECT_LT((m->ShadowPos() - m->DestPos()).magnitude(), before);
    EXPECT_EQ(sound->Count(SoundManager::METEOR_HIT_GROUND), 1);
    EXPECT_FLOAT_EQ(close->DestArmor(), 0.0f);
    EXPECT_FLOAT_EQ(wounded->DestArmor(), 5.0f);
    EXPECT_FLOAT_EQ(far->DestArmor(), 9.0f);
    EXPECT_EQ(achievements->meteor, 1);
    // The impact shake: one second, no damage, no emitters, pause locked.
    EXPECT_TRUE(manager->EarthquakeEnabled());
    // The impact borrows the earthquake mechanism with a power of 0, so the camera moves while
    // monsters lose nothing beyond the meteor's own hit.
    EXPECT_FLOAT_EQ(manager->EarthquakeData()._EarthquakePower, 0.0f);
    EXPECT_TRUE(GUICamera::instance->LockBtnPause());
    // The flames outlive the meteor and are timed out by their LifeTime.
    engine::GameObject* flames = ObjectsNamed("Flames").at(0);
    EXPECT_TRUE(flames->GetComponent<LifeTime>()->enabled());
    ASSERT_TRUE(StepUntil([&] { return ObjectsNamed("PUMeteor(Clone)").empty(); }, Frames(1.0f))) << "faded out";
    // Longer than the one-second shake, so by now both the shake and the flames must be over.
    StepSeconds(1.2f);
    EXPECT_TRUE(ObjectsNamed("Flames").empty());
    EXPECT_FALSE(manager->EarthquakeEnabled());
    EXPECT_TRUE(Near(camera->transform()->position(), kCameraPos)) << "the shake ends where it began";
}

TEST_F(PowerUpEffectsTest, MeteorKillsCountForNothingOnABonusStageAndNothingIsHitAtTheEnd) {
    // A bonus stage changes the counting and not the damage: the monster still loses its 4 armor.
    level->SetIsBonusStage(true);
    Monster* a = StandingMonster(Vector3(0.2f, 0, 0), 4.0f);
    MakeMeteor(Vector3::Zero());
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(a->DestArmor(), 0.0f);
    EXPECT_EQ(achievements->meteor, 0);

    level->SetIsBonusStage(false);
    // The meteor keeps falling after the game has ended; the landing alone no longer does damage.
    // The monster stands 0.2 from the impact, well within range, so distance cannot be what spares
    // it.
    level->SetStageState(Level::END_GAME);
    Monster* b = StandingMonster(Vector3(3.2f, 0, 0), 4.0f);
    PowerUpMeteor* m = MakeMeteor(Vector3(3, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return m->MeteorState() == PowerUpMeteor::FADE_OUT; }, Frames(3.0f)));
    EXPECT_FLOAT_EQ(b->DestArmor(), 4.0f) << "it lands and explodes but hurts no one";
}

// ---------------------------------------------------------------------------------------------
// The crasher

TEST_F(PowerUpEffectsTest, TheCrasherPaysForEachMonsterWithTheHealthItHadLeft) {
    // Path along x from -6 to 6; the crasher starts at x = 6 walking towards -6 at 1 unit a second.
    RNS* path = MakePath({Vector3(-6, 0, 0), Vector3(0, 0, 0), Vector3(6, 0, 0)});
    // Stands before the others on the crasher's way. Having no armor left, it costs the crasher
    // nothing and is not counted as a kill.
    Monster* dying = StandingMonster(Vector3(4.5f, 0, 0), 0.0f); // already hit down to 0
    Monster* first = StandingMonster(Vector3(4.0f, 0, 0), 4.0f);
    Monster* second = StandingMonster(Vector3(2.0f, 0, 0), 8.0f);
    Monster* third = StandingMonster(Vector3(1.0f, 0, 0), 5.0f);
    MonsterCrasher* c = MakeCrasher(path);
    // Health starts at 10. The first monster takes 4 of it, leaving 6; the second has 8 armor, so
    // it keeps 2 and the crasher falls to 6 - 8 = -2, which ends the walk before the third.
    ASSERT_TRUE(StepUntil([&] { return c->BukkaState() == MonsterCrasher::DYING; }, Frames(8.0f)));
    EXPECT_FLOAT_EQ(first->DestArmor(), 0.0f) << "hit with 10";
    EXPECT_FLOAT_EQ(second->DestArmor(), 2.0f) << "hit with the 6 left";
    EXPECT_FLOAT_EQ(c->_Health, -2.0f);
    EXPECT_FLOAT_EQ(third->DestArmor(), 5.0f) << "never reached";
    EXPECT_FLOAT_EQ(dying->DestArmor(), 0.0f);
    EXPECT_EQ(achievements->buka, 1);
    // The crasher is destroyed during the next steps, so a handle is used, which turns false where
    // a raw pointer would dangle.
    engine::Handle<MonsterCrasher> h(c);
    StepSeconds(1.0f);
    EXPECT_FALSE(h) << "gone once \"Dead\" has played";
}

TEST_F(PowerUpEffectsTest, TheCrasherFollowsForksForwardAndWalksBackOntoListedPaths) {
    // main -> (fork) exit; walking back past exit's start carries on at the end of "back".
    RNS* exit = MakePath({Vector3(0, 0, 2), Vector3(3, 0, 2)}, "Exit");
    RNS* back = MakePath({Vector3(-6, 0, -2), Vector3(-3, 0, -2)}, "Back");
    RNS* main = MakePath({Vector3(-3, 0, 2), Vector3(0, 0, 2)}, "Main");
    // Each list holds a single path, which makes the random choice predictable.
    main->gameObject()->AddComponent<GoToRandPath>()->PathsOut = {exit->gameObject()};
    exit->gameObject()->AddComponent<ReturnToRandPath>()->PathsOut = {back->gameObject()};
    MonsterCrasher* c = MakeCrasher(main);
    // No frame has run yet: the fork from Main to Exit is resolved inside SetSpline, so the
    // crasher starts at Exit's far end, x = 3, and not at Main's.
    EXPECT_EQ(c->Spline(), exit);
    EXPECT_TRUE(Near(c->Position(), StageHeight::WithPosY(Vector3(3, 0, 2))));
    ASSERT_TRUE(StepUntil([&] { return c->Spline() == back; }, Frames(5.0f)));
    // Lets the crasher take up its place on the new path before its position is read; the
    // tolerance in x covers the little it has walked since.
    Step();
    EXPECT_NEAR(c->Position().x, -3.0f, 0.1f) << "from the end of the listed path";
    EXPECT_NEAR(c->Position().z, -2.0f, 0.01f);
    // Back has nowhere further: the crasher dies near its start.
    ASSERT_TRUE(StepUntil([&] { return c->BukkaState() == MonsterCrasher::DYING; }, Frames(5.0f)));
    EXPECT_LT(c->Position().x, -5.7f);
}

TEST_F(PowerUpEffectsTest, LoopingForksAndAMissingPathAreReportedNotFollowedForever) {
    RNS* a = MakePath({Vector3(0, 0, 0), Vector3(1, 0, 0)}, "LoopA");
    RNS* b = MakePath({Vector3(1, 0, 0), Vector3(2, 0, 0)}, "LoopB");
    // The two paths name each other as the way out, so following forks without a stop would never
    // end.
    a->gameObject()->AddComponent<GoToRandPath>()->PathsOut = {b->gameObject()};
    b->gameObject()->AddComponent<GoToRandPath>()->PathsOut = {a->gameObject()};
    {
        // Its own scope ends this capture before the next one opens, so each count of 1 belongs to
        // one crasher.
        engine::LogCapture log;
        MonsterCrasher* c = MakeCrasher(a);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "loop"), 1);
        EXPECT_EQ(c->BukkaState(), MonsterCrasher::MOVING) << "it walks the path where the loop was cut";
    }
    engine::LogCapture log;
    MonsterCrasher* c = MakeCrasher(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no path"), 1);
    EXPECT_EQ(c->BukkaState(), MonsterCrasher::DYING);
}

// ---------------------------------------------------------------------------------------------
// Storm cloud and tornado

TEST_F(PowerUpEffectsTest, TheStormCloudFliesInThenStrikesOneMonsterUnderItAtIntervals) {
    const engine::Vector2 release(640, 360); // the screen's centre: the ground's origin
    StormCloud* cloud = MakeSteered<StormCloud>("PUStormCloud", release);
    // The cloud starts 2 units beyond the right edge, at x = 10.89, level with its target in
    // height and depth.
    EXPECT_TRUE(Near(cloud->InitPos(), Vector3(8.89f + 2.0f, cloud->DestPos().y, 0.0f), 0.01f));
    EXPECT_EQ(cloud->State(), StormCloud::SHOWING);
    // Flying in takes 0.5 s; the extra frame carries it past the change to ACTIVE.
    Step(Frames(0.5f) + 1);
    EXPECT_EQ(cloud->State(), StormCloud::ACTIVE);
    EXPECT_NEAR(cloud->Postion().x, 0.0f, 0.2f) << "arrived over the release point";

    // Nothing under it: no strike. The first monster to come under it is struck at once (stunned
    // and hit with 2), the next strike 0.5 s later.
    Step(10);
    // Placed after ten idle frames under an active cloud: the first strike is due as soon as there
    // is a target, so one frame is enough for 10 - 2 = 8.
    Monster* m = StandingMonster(Vector3(0.1f, 0, 0.0f), 10.0f);
    Step();
    EXPECT_FLOAT_EQ(m->DestArmor(), 8.0f);
    EXPECT_EQ(m->MonsterState(), Monster::HIT_BY_TESLA);
    Step(Frames(0.4f));
    EXPECT_FLOAT_EQ(m->DestArmor(), 8.0f);
    // Together with the 0.4 s before, 0.55 s have passed since the first strike. That is beyond
    // one interval and short of two, so exactly one more hit of 2 is expected.
    Step(Frames(0.15f));
    EXPECT_FLOAT_EQ(m->DestArmor(), 6.0f);

    // Paused, it never strikes.
    level->SetStageState(Level::PAUSE);
    // Two intervals long, so a strike timer running on during the pause would show up as lost
    // armor.
    Step(Frames(1.0f));
    EXPECT_FLOAT_EQ(m->DestArmor(), 6.0f);
}

TEST_F(PowerUpEffectsTest, TheTornadoGrowsThrowsWalkersButNotBossesAndShrinksFromWhereItIs) {
    Tornado* t = MakeSteered<Tornado>("PUTornado", engine::Vector2(640, 360));
    EXPECT_TRUE(Near(t->transform()->localScale(), Vector3::Zero()));
    // Growth to the template's scale of 2 takes 0.5 s, so half that time gives a scale of 1.
    Step(Frames(0.25f));
    EXPECT_NEAR(t->transform()->localScale().x, 1.0f, 0.05f) << "half of its template scale 2";
    Step(Frames(0.3f));
    EXPECT_EQ(t->State(), Tornado::ACTIVE);
    EXPECT_NEAR(t->transform()->localScale().x, 2.0f, kEps);

    Monster* walker = StandingMonster(Vector3(0.2f, 0, 0));
    Monster* boss = StandingMonster(Vector3(-0.2f, 0, 0));
    // Both monsters stand 0.2 from the centre, so the boss flag is what makes the difference.
    boss->SetIsBoss(true);
    Step();
    EXPECT_EQ(walker->MonsterState(), Monster::HIT_BY_TORNADO);
    EXPECT_NE(boss->MonsterState(), Monster::HIT_BY_TORNADO);
    EXPECT_EQ(achievements->tornado, 1);

    // Stopped early: it shrinks away over the shrink time and the manager's end event comes.
    Tornado* growing = MakeSteered<Tornado>("PUTornado", engine::Vector2(200, 200));
    Step(Frames(0.1f));
    const float reached = growing->transform()->localScale().x;
    // Stopped after 0.1 s of growth, at a scale of roughly 0.4. The shrink must begin there;
    // starting from the full 2 would make the tornado jump in size.
    growing->Stop();
    Step();
    EXPECT_LT(growing->transform()->localScale().x, reached) << "from the size it had reached";
    EXPECT_EQ(growing->State(), Tornado::SCALE_DOWN);
}

TEST_F(PowerUpEffectsTest, TheTiltMovesTheTargetFromTheRestPositionAndTheEdgesHoldIt) {
    // The device is held tilted when the power-up fires: that is the rest, so no drift.
    const Vector3 held = Vector3(0.3f, 0.2f, -1.0f).normalized();
    // Sent before the tornado is created, because the steering takes the tilt it finds at creation
    // as its rest position.
    rt.input().events().Acceleration(held);
    Tornado* t = MakeSteered<Tornado>("PUTornado", engine::Vector2(640, 360));
    Step(Frames(1.0f));
    // The product with (1, 0, 1) drops the height, which is not part of the drift.
    EXPECT_TRUE(Near(Vector3::Scale(t->DestPos(), Vector3(1, 0, 1)), Vector3::Zero(), 1e-3f)) << "no drift at rest";

    // Arrow-key right (a tilt of 0.447 g to the side in the input system) moves the target right.
    rt.input().SetTiltFromArrowKeys(true);
    rt.input().events().Acceleration(Vector3(0, 0, -1));
    Step();
    // Takes the rest position anew. Without this the earlier held tilt would still be the rest,
    // and a device lying flat would count as tilted and add its own drift.
    t->Steering().SetUp(); // rest: lying flat
    rt.input().events().KeyDown(engine::KeyCode::RightArrow);
    Step(Frames(1.0f));
    const float moved = t->DestPos().x - PowerUpManager::PointerGroundPoint().x;
    // 1.5 times the square root of 0.2, about 0.447, is roughly 0.67 units in one second.
    EXPECT_NEAR(moved, 1.5f * std::sqrt(0.2f), 0.05f) << "tilt x speed 1.5 for one second";
    EXPECT_GT(t->Postion().x, 0.0f) << "the tornado follows";
    // Held against the right edge, it stays on the edge.
    t->Steering().SetDestPos(Vector3(8.5f, 0.0f, 1.0f));
    Step(Frames(1.0f));
    EXPECT_NEAR(t->DestPos().x, 8.889f, 1e-2f);
    rt.input().events().KeyUp(engine::KeyCode::RightArrow);
}

TEST_F(PowerUpEffectsTest, AMouseHeldOnTheStagePullsTheTargetTowardsThePointer) {
    StormCloud* c = MakeSteered<StormCloud>("PUStormCloud", engine::Vector2(640, 360));
    // Outlasts the 0.5 s of flying in, so the cloud is active before the mouse is pressed.
    Step(Frames(0.6f));
    ASSERT_EQ(c->State(), StormCloud::ACTIVE);
    const Vector3 before = c->DestPos();
    rt.input().events().MouseDown(engine::Vector2(640, 600)); // up the screen
    Step(Frames(1.0f));
    EXPECT_GT(c->DestPos().z, before.z + 1.0f);
    // Both pixels share x = 640, so the pull runs along the depth alone.
    EXPECT_NEAR(c->DestPos().x, before.x, 1e-3f);
    rt.input().events().MouseUp(engine::Vector2(640, 600));
    // The release is taken in by this frame, and the target is read after it.
    Step();
    const Vector3 released = c->DestPos();
    Step(Frames(0.5f));
    EXPECT_TRUE(Near(c->DestPos(), released, 1e-3f)) << "released, it stops";
}

// ---------------------------------------------------------------------------------------------
// Timed effects

TEST_F(PowerUpEffectsTest, TheEarthquakeDealsItsPowerOverItsTimeAndShakesAlongTheDepthOnly) {
    // Stands away from the centre: the quake has no range to be in, and 20 armor less its power of
    // 6 leaves 14.
    Monster* m = StandingMonster(Vector3(-3, 0, 2), 20.0f);
    CatchItem("PUItemEarthquake"); // 2 s, amplitude 0.2, power 6
    FireSlot(slots[0]);
    EXPECT_EQ(sound->Count(SoundManager::POWERUP_START_EARTHQUAKE), 1);
    EXPECT_TRUE(Near(manager->CameraBasePos(), kCameraPos));
    float maxShake = 0.0f;
    // Runs 0.2 s beyond the quake, so the last frames also cover the return to rest.
    for (int f = 0; f < Frames(2.2f); ++f) {
        Step();
        const Vector3 p = camera->transform()->position();
        EXPECT_FLOAT_EQ(p.x, kCameraPos.x);
        EXPECT_FLOAT_EQ(p.y, kCameraPos.y);
        maxShake = std::max(maxShake, std::fabs(p.z - kCameraPos.z));
        // The camera zooms in while it shakes, and what the zoom frees is the room it may move in:
        // a view smaller by 0.2 may shift by 0.2 at most.
        EXPECT_LE(std::fabs(p.z - kCameraPos.z), kCameraSize - camera->orthographicSize + kEps)
            << "the view stays inside where it stood: the ground's edge never shows";
    }
    // Guards the limits checked in the loop, which a camera that never moved would pass as well.
    EXPECT_GT(maxShake, 0.02f);
    EXPECT_LE(maxShake, 0.2f + kEps);
    EXPECT_NEAR(m->DestArmor(), 14.0f, 0.1f) << "about its power in total";
    EXPECT_FALSE(manager->EarthquakeEnabled());
    EXPECT_TRUE(Near(camera->transform()->position(), kCameraPos)) << "back at its base";
    EXPECT_FLOAT_EQ(camera->orthographicSize, kCameraSize);
}

TEST_F(PowerUpEffectsTest, AMeteorImpactLiftsARunningQuakeAndAQuakeDuringAShakeKeepsTheBase) {
    // A quake item of 2 s with 0.5 s left: an impact lifts the rest to half its time.
    CatchItem("PUItemEarthquake");
    FireSlot(slots[0]);
    StepSeconds(1.5f);
    // Called as a meteor impact calls it, with no power and one second. With 0.5 s left, the timer
    // rises to 1 s instead of gaining a second on top.
    manager->StartPowerEarthquake(0.0f, 1.0f);
    EXPECT_NEAR(manager->TimerEarthQuake(), 1.0f, kEps);
    EXPECT_FLOAT_EQ(manager->EarthquakeData()._EarthquakePower, 6.0f) << "the item's power stays";
    StepSeconds(1.1f);
    EXPECT_FALSE(manager->EarthquakeEnabled());

    // An impact shake first, then a quake item: the base is still where the camera stood.
    manager->StartPowerEarthquake(0.0f, 1.0f);
    // Leaves the camera in the middle of a shake. A base taken at this moment would be off by the
    // current displacement, and the camera would come to rest in the wrong place.
    Step(Frames(0.4f));
    CatchItem("PUItemEarthquake");
    FireSlot(slots[0]);
    EXPECT_NEAR(manager->TimerEarthQuake(), 2.0f, 0.02f);
    EXPECT_TRUE(Near(manager->CameraBasePos(), kCameraPos));
    StepSeconds(2.2f);
    EXPECT_TRUE(Near(camera->transform()->position(), kCameraPos));
}

TEST_F(PowerUpEffectsTest, TheMoneyRainDropsOneCoinPerIntervalFromTheTopEdge) {
    std::vector<engine::GameObject*> coinsMade;
    // Collects each created coin through a member callback; it holds a pointer to the vector
    // because a local struct cannot use the function's own variables.
    struct Catcher {
        std::vector<engine::GameObject*>* out;
        void On(engine::GameObject* go) { out->push_back(go); }
    } catcher{&coinsMade};
    CoinsManager::EventCoinCreated += engine::Callback<engine::GameObject*>(&catcher, &Catcher::On);
    CatchItem("PUItemMoneyRain"); // 4 coins in 2 s
    EXPECT_TRUE(manager->MoneyRainEnabled());
    std::vector<float> dropTimes;
    for (int f = 0; f < Frames(2.2f); ++f) {
        const size_t before = coinsMade.size();
        Step();
        // Notes the time left in a frame that brought a coin. Two coins in one frame would leave a
        // single entry, so four entries also mean four separate drops.
        if (coinsMade.size() > before) dropTimes.push_back(manager->TimerMoneyRain());
    }
    ASSERT_EQ(dropTimes.size(), 4u);
    // The first at once, the next ones as the time left falls to 1.5, 1 and 0.5 s.
    EXPECT_GT(dropTimes[0], 1.9f);
    EXPECT_NEAR(dropTimes[1], 1.5f, 0.02f);
    EXPECT_NEAR(dropTimes[2], 1.0f, 0.02f);
    EXPECT_NEAR(dropTimes[3], 0.5f, 0.02f);
    EXPECT_EQ(events.Count(Ev("ended", PowerUpStage::MONEY_RAIN)), 1);
    Coin* coin = coinsMade.back()->GetComponent<Coin>();
    EXPECT_FLOAT_EQ(coin->Money(), coins->_CoinValue);
    EXPECT_GE(coin->Position().x, -8.9f);
    EXPECT_LE(coin->Position().x, 8.9f);
}

TEST_F(PowerUpEffectsTest, TimersStandStillOutsideNormalPlayAndKeepRealTimeUnderFastForward) {
    CatchItem("PUItemMoneyRain");
    const float left = manager->TimerMoneyRain();
    // None of these states is normal play, and the timer has to hold still through thirty frames
    // of each.
    for (Level::EGameState s : {Level::PAUSE, Level::TUTORIAL, Level::END_GAME}) {
        level->SetStageState(s);
        Step(30);
        EXPECT_FLOAT_EQ(manager->TimerMoneyRain(), left) << s;
    }
    level->SetStageState(Level::MODE_NORMAL);
    // At four times the speed the rain still takes its two seconds of real frames.
    LogicManager::SetSpeedUp(4);
    Step();
    const float start = manager->TimerMoneyRain();
    // One second of frames must take one second off the timer; scaled by the speed it would have
    // lost four and run out.
    Step(Frames(1.0f));
    EXPECT_NEAR(start - manager->TimerMoneyRain(), 1.0f, 0.05f);
}

} // namespace
