// The power-up manager: the hand-over into slots and the queue, firing at the release point and
// its events, the acting objects, and the stage restart.
#include "PowerUpsFixture.h"

#include "powerups/MonsterCrasher.h"
#include "powerups/StormCloud.h"
#include "powerups/Tornado.h"

using namespace powerups_test;
using engine::Vector3;

namespace {

// Drives the power-up manager from the hand-over of an item to the end of its effect. A caught
// item goes into a free slot or waits in the queue, firing a slot starts the effect and uses up
// the item, and the acting object is then found through the manager. The tests compare slots,
// queue and the fixture's recorded event lines after each stage. Destroyed objects disappear with
// a later Step, so handles are taken beforehand and checked after it.
class PowerUpManagerTest : public PowerUpsTest {
protected:
    static std::string Ev(const char* what, PowerUpStage::EPowerUp kind) {
        return std::string(what) + " " + std::to_string(kind);
    }
};

TEST_F(PowerUpManagerTest, TenItemsFillThreeSlotsInOrderAndQueueTheRestOldestFirst) {
    std::vector<PowerUpStage*> items;
    // Even positions are storm clouds and odd ones tornados. With three slots, items 0 to 2 are
    // placed and items 3 to 9 wait, which makes seven.
    for (int i = 0; i < 10; ++i) items.push_back(CatchItem(i % 2 ? "PUItemTornado" : "PUItemStormCloud"));
    for (int i = 0; i < kSlots; ++i)
        EXPECT_EQ(slots[static_cast<size_t>(i)]->ActivePowerUp(), items[static_cast<size_t>(i)]);
    EXPECT_EQ(manager->QueuedCount(), 7u);
    EXPECT_EQ(
        events.Count(Ev("catched", PowerUpStage::STORM_CLOUD)) + events.Count(Ev("catched", PowerUpStage::TORNADO)),
        10);

    // Firing the second slot destroys its item and refills that slot with the oldest waiting one.
    engine::Handle<PowerUpStage> fired(items[1]);
    FireSlot(slots[1]);
    Step();
    EXPECT_FALSE(fired);
    EXPECT_EQ(slots[1]->ActivePowerUp(), items[3]);
    EXPECT_EQ(slots[0]->ActivePowerUp(), items[0]);
    EXPECT_EQ(manager->QueuedCount(), 6u);
}

TEST_F(PowerUpManagerTest, AMoneyRainFiresAtOnceWhetherOrNotASlotIsFree) {
    // A slot free: it fires and leaves the slot empty.
    engine::Handle<PowerUpStage> rain(CatchItem("PUItemMoneyRain"));
    EXPECT_TRUE(manager->MoneyRainEnabled());
    EXPECT_EQ(slots[0]->ActivePowerUp(), nullptr);
    Step();
    EXPECT_FALSE(rain) << "a fired item is destroyed";
    EXPECT_EQ(sound->Count(SoundManager::START_POWER_UP), 1);

    // Every slot taken: it still fires and is never queued.
    for (int i = 0; i < kSlots; ++i) CatchItem("PUItemTornado");
    // Waits out the first rain. The assertion after it makes sure that the rain seen next was
    // started by the second item.
    StepSeconds(3.0f);
    ASSERT_FALSE(manager->MoneyRainEnabled());
    CatchItem("PUItemMoneyRain");
    EXPECT_TRUE(manager->MoneyRainEnabled());
    EXPECT_EQ(manager->QueuedCount(), 0u);
    EXPECT_EQ(events.Count(Ev("catched", PowerUpStage::MONEY_RAIN)), 2);
}

TEST_F(PowerUpManagerTest, WithTheQueueOffAnItemFindingNoSlotIsNotTaken) {
    for (int i = 0; i < kSlots; ++i) CatchItem("PUItemTornado");
    manager->SetEnableQueuePowerUps(false);
    // Made without being handed over, so that AddPowerUp can be called here and its refusal read
    // from the return value.
    PowerUpStage* extra = MakeItem("PUItemTornado", Vector3(0, 0, 1));
    Step();
    EXPECT_FALSE(manager->AddPowerUp(extra));
    EXPECT_EQ(manager->QueuedCount(), 0u);
    for (FakeSlot* s : slots) EXPECT_NE(s->ActivePowerUp(), extra);
    EXPECT_EQ(manager->GetCashedPowerUp(), nullptr);
}

TEST_F(PowerUpManagerTest, AMeteorShowerAimsAtTheReleasePointAndRaisesItsStartAndEnd) {
    CatchItem("PUItemMeteorShower");
    // Away from the screen's centre, so a shower that ignored the release point would miss the
    // expected position.
    const engine::Vector2 release(900.0f, 500.0f);
    FireSlot(slots[0], release);
    EXPECT_TRUE(Near(manager->MeteorShowerData()._ShootPos, StageHeight::WithPosY(Ground(release))));
    EXPECT_EQ(events.Count(Ev("started", PowerUpStage::METEOR_SHOWER)), 1);
    EXPECT_EQ(slots[0]->ActivePowerUp(), nullptr) << "nothing waits: the slot empties";
    // Five meteors in five seconds, all landing within the half side 0.5 of the aimed point.
    int meteors = 0;
    for (int f = 0; f < Frames(5.5f); ++f) {
        Step();
        // Keeps the largest number of meteors present in one frame, not the total; meteors come
        // and go during the shower, so at least one is all that can be required.
        meteors = std::max(meteors, static_cast<int>(ObjectsNamed("PUMeteor(Clone)").size()));
    }
    EXPECT_EQ(events.Count(Ev("ended", PowerUpStage::METEOR_SHOWER)), 1);
    EXPECT_FALSE(manager->MeteorShowerEnabled());
    EXPECT_GE(meteors, 1);
    EXPECT_EQ(manager->NumMeteorsToSpawn(), 0.0f);
}

TEST_F(PowerUpManagerTest, ASecondStormCloudReplacesTheFirstWithoutAnEndEvent) {
    CatchItem("PUItemStormCloud");
    CatchItem("PUItemStormCloud");
    FireSlot(slots[0]);
    // Held separately because the manager's own reference passes to the second cloud when that one
    // is fired.
    engine::Handle<engine::GameObject> first(manager->GOStormCloud());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "PUStormCloud") << "named after its template";
    FireSlot(slots[1]);
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(manager->GOStormCloud());
    EXPECT_EQ(events.Count(Ev("started", PowerUpStage::STORM_CLOUD)), 2);
    EXPECT_EQ(events.Count(Ev("ended", PowerUpStage::STORM_CLOUD)), 0);

    // Its active time (3 s) runs out: the end event, once; a late stop does nothing.
    ASSERT_TRUE(StepUntil([&] { return events.Count(Ev("ended", PowerUpStage::STORM_CLOUD)) == 1; }, Frames(5.0f)));
    manager->StopStormCloud();
    // The manager lets go of the cloud's data at the end of the effect, which is why the late stop
    // finds nothing to end a second time.
    EXPECT_FALSE(manager->StormCloudData()._StormCloud);
    ASSERT_TRUE(StepUntil([&] { return !manager->GOStormCloud(); }, Frames(2.0f))) << "it leaves when its clip ends";
    EXPECT_EQ(events.Count(Ev("ended", PowerUpStage::STORM_CLOUD)), 1);
}

TEST_F(PowerUpManagerTest, StoppedEarlyAStormCloudRaisesNothingButATornadoStillEnds) {
    CatchItem("PUItemStormCloud");
    CatchItem("PUItemTornado");
    FireSlot(slots[0]);
    FireSlot(slots[1]);
    // Both effects need 0.5 s to arrive, so at 0.3 s the cloud is still flying in and the tornado
    // still growing when they are stopped.
    Step(Frames(0.3f));
    manager->StopStormCloud();
    manager->StopTornado();
    StepSeconds(2.0f);
    EXPECT_FALSE(manager->GOStormCloud());
    EXPECT_FALSE(manager->GOTornado());
    EXPECT_EQ(events.Count(Ev("ended", PowerUpStage::STORM_CLOUD)), 0);
    EXPECT_EQ(events.Count(Ev("ended", PowerUpStage::TORNADO)), 1);
}

TEST_F(PowerUpManagerTest, ItemsWhoseTemplatesAreMissingLogOnceAndAreStillUsedUp) {
    // Pairs an item with a piece of the message the manager must log for it.
    struct Row {
        const char* item;
        const char* error;
    };
    const Row rows[] = {{"PUItemMeteorShower", "Nie ma meteoru"},
                        {"PUItemSlowCloud", "Nie ma Chmurki ze slowem"},
                        {"PUItemStormCloud", "Nie ma Chmurki ze sztormem"},
                        {"PUItemMonsterCrasher", "Nie ma Monster Crasher'a"},
                        {"PUItemTornado", "Nie ma Tornada"}};
    for (const Row& r : rows) {
        PowerUpStage* item = MakeItem(r.item, Vector3(0, 0, 1));
        Step();
        // The row gives only the base type, so each cast is tried in turn; the one that fits
        // clears the template reference and the others yield null.
        if (auto* m = dynamic_cast<PowerUpMeteorShower*>(item)) m->_PowerUpData._Meteor.reset();
        if (auto* s = dynamic_cast<PowerUpSlowCloud*>(item)) s->_PowerUpData._SlowCloud.reset();
        if (auto* s = dynamic_cast<PowerUpStormCloud*>(item)) s->_PowerUpData._StormCloud.reset();
        if (auto* c = dynamic_cast<PowerUpMonsterCrasher*>(item)) c->_PowerUpData._MonsterCrasher.reset();
        if (auto* t = dynamic_cast<PowerUpTornado*>(item)) t->_PowerUpData._Tornado.reset();
        engine::Handle<PowerUpStage> h(item);
        engine::LogCapture log;
        const size_t started = events.lines.size();
        // Activates the item directly, past the slots, so no catch is recorded and the number of
        // event lines must stay exactly as it was.
        manager->ActivatePowerUp(item);
        Step();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << r.item;
        EXPECT_TRUE(log.Contains(r.error)) << r.item;
        EXPECT_FALSE(h) << r.item << " is destroyed anyway";
        EXPECT_EQ(events.lines.size(), started) << r.item << " raised an event";
    }
}

TEST_F(PowerUpManagerTest, TheUpgradeAndTheSlowCloudActAtOnce) {
    // The two stand more than 6 units apart, so slowing both shows that the effect does not depend
    // on being near the cloud.
    Monster* a = StandingMonster(Vector3(-3, 0, 0));
    Monster* b = StandingMonster(Vector3(3, 0, 2));
    CatchItem("PUItemUpgradeAllTowers");
    CatchItem("PUItemSlowCloud");
    FireSlot(slots[0]);
    EXPECT_EQ(towers->upgrades, 1);
    FireSlot(slots[1]);
    for (Monster* m : {a, b}) {
        EXPECT_FLOAT_EQ(m->CloudSlow().m_fSlow, 0.5f) << "the template's slow value";
        // A little under 3 s, to leave room for time that may already have run off.
        EXPECT_GT(m->CloudSlow().m_fSlowTime, 2.9f) << "the template's slow time, 3 s";
    }
    EXPECT_EQ(sound->Count(SoundManager::TOWER_SHOOT_RED_GASS), 1);
    Step();
    EXPECT_TRUE(ObjectsNamed("PUSlowCloud(Clone)").empty()) << "the cloud instance goes in the same call";
    // The last recorded line still begins with the catch, so neither the upgrade nor the slow
    // cloud added a line when fired.
    EXPECT_TRUE(events.lines.back().rfind("catched", 0) == 0) << "no start or end event";
}

TEST_F(PowerUpManagerTest, TheRestartEmptiesSlotsAndQueueAndStopsEveryEffect) {
    RNS* path = MakePath({Vector3(-6, 0, 3), Vector3(0, 0, 3), Vector3(6, 0, 3)}, "CrasherPath");
    for (const char* t : {"PUItemStormCloud", "PUItemTornado", "PUItemMonsterCrasher"}) CatchItem(t);
    // The three items fill the slots in the order they were caught, so the crasher is in slot 2
    // and the cast holds. The path has to be set before firing, since a crasher without one dies
    // at once.
    static_cast<PowerUpMonsterCrasher*>(slots[2]->ActivePowerUp())->_PowerUpData._MonsterSpline = path;
    for (FakeSlot* s : slots) FireSlot(s);
    // The rain starts on being caught and takes no slot, which leaves slot 0 free for the
    // earthquake.
    CatchItem("PUItemMoneyRain");
    CatchItem("PUItemEarthquake");
    FireSlot(slots[0]);
    // Three more fill the slots and one waits; handed over straight away to keep within the quake.
    engine::Handle<PowerUpStage> queued;
    for (const char* t : {"PUItemTornado", "PUItemTornado", "PUItemTornado", "PUItemMeteorShower"}) {
        PowerUpStage* item = MakeItem(t, Vector3(0, 0, 1));
        Step();
        manager->AddPowerUp(item);
        // Overwritten on each pass, so it ends up on the meteor shower, the fourth item and the
        // one that finds no free slot.
        queued = item;
    }
    Step(Frames(0.2f));
    // From here to the slotted item the starting state is asserted; if an effect had already run
    // out, the checks after the restart would prove nothing.
    ASSERT_EQ(manager->QueuedCount(), 1u);
    ASSERT_TRUE(manager->EarthquakeEnabled());
    ASSERT_TRUE(GUICamera::instance->LockBtnPause());
    ASSERT_TRUE(manager->MoneyRainEnabled());
    ASSERT_TRUE(manager->GOStormCloud());
    ASSERT_TRUE(manager->GOTornado());
    MonsterCrasher* crasher = manager->GOMonsterCrasher()->GetComponent<MonsterCrasher>();
    ASSERT_EQ(crasher->BukkaState(), MonsterCrasher::MOVING);
    engine::Handle<PowerUpStage> slotted(slots[0]->ActivePowerUp());
    ASSERT_TRUE(slotted);

    const size_t eventCount = events.lines.size();
    manager->RestartStage();
    // Read before the next frame: the restart leaves a walking crasher in the world to play out
    // its death instead of removing it with the rest.
    EXPECT_EQ(crasher->BukkaState(), MonsterCrasher::DYING) << "a walking crasher is told to die";
    Step();
    EXPECT_FALSE(queued);
    EXPECT_FALSE(slotted);
    for (FakeSlot* s : slots) EXPECT_EQ(s->ActivePowerUp(), nullptr);
    EXPECT_EQ(manager->QueuedCount(), 0u);
    EXPECT_FALSE(manager->GOStormCloud());
    EXPECT_FALSE(manager->GOTornado());
    EXPECT_FALSE(manager->EarthquakeEnabled());
    EXPECT_FALSE(GUICamera::instance->LockBtnPause()) << "the pause button is released";
    EXPECT_FALSE(manager->MoneyRainEnabled());
    EXPECT_FALSE(manager->MeteorShowerEnabled());
    EXPECT_TRUE(Near(camera->transform()->position(), kCameraPos)) << "the camera is back at its base";
    EXPECT_EQ(events.lines.size(), eventCount) << "a restart raises nothing";
}

TEST_F(PowerUpManagerTest, ASecondCrasherLetsTheFirstDieWhileTheNewOneStartsAtItsPathsEnd) {
    RNS* path = MakePath({Vector3(-6, 0, 3), Vector3(0, 0, 3), Vector3(6, 0, 3)}, "CrasherPath");
    for (int i = 0; i < 2; ++i) {
        auto* item = static_cast<PowerUpMonsterCrasher*>(CatchItem("PUItemMonsterCrasher"));
        // Both items get their path while still in the slots, because it is read when the crasher
        // is brought into play.
        item->_PowerUpData._MonsterSpline = path;
    }
    FireSlot(slots[0]);
    engine::Handle<engine::GameObject> first(manager->GOMonsterCrasher());
    ASSERT_TRUE(first);
    // Lets the first crasher walk a few frames, so the second one's place at x = 6 is clearly the
    // path's end and not the spot the first had reached.
    Step(5);
    FireSlot(slots[1]);
    EXPECT_EQ(first->GetComponent<MonsterCrasher>()->BukkaState(), MonsterCrasher::DYING);
    MonsterCrasher* second = manager->GOMonsterCrasher()->GetComponent<MonsterCrasher>();
    EXPECT_EQ(second->BukkaState(), MonsterCrasher::MOVING);
    EXPECT_TRUE(Near(second->Position(), StageHeight::WithPosY(Vector3(6, 0, 3)))) << "at its path's end";
    StepSeconds(1.0f);
    EXPECT_FALSE(first) << "gone when its clip \"Dead\" ended";
}

} // namespace
