/*
 * Follows single gems through their states: from the ring to a monster, dropped, lying free,
 * tapped, and flying home or to another monster. A typical test hands out a gem with GiveGem,
 * steps 0.6 s so that the half-second flight ends in TAKEN, and then has the monster drop it. Boss
 * gems take another way, through GemTaken, the ring's onMonsterDropGem and EvBossDrop. Tests that
 * loop over rows share one ring and one sound counter, so they restart the ring, remove their
 * monsters and compare sound counts with earlier values or clear them.
 */
#include <cmath>

#include "debug/GubboBot2.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "stage/EconomyFixture.h"
#include "stage/GemLikeCoin.h"
#include "stage/GemTaken.h"

using namespace econ_test;

namespace {

class GemTest : public EconomyTest {
protected:
    void SetUp() override { BuildStage(); }

    static bool Tappable(const Gem* gem) {
        const engine::Collider* c = gem->GetComponent<engine::Collider>();
        // A collider being destroyed can still be found, but it no longer counts as tappable.
        return c && !c->IsDestroying();
    }
    // Steps until the gem reaches the state; false after maxFrames.
    bool StepUntilState(const Gem* gem, Gem::EGemState state, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (gem->GemState() == state) return true;
            Step();
        }
        return gem->GemState() == state;
    }
    // The lowest slot's gem, carried by the monster once it has homed onto it.
    Gem* GiveGem(Monster* monster) {
        // The gem must be read before the take, since the slot is empty afterwards. The ring must
        // hold at least one gem, because the active slot of an empty ring is -1.
        Gem* gem = SlotGem(ring->GetActiveSlot());
        EXPECT_TRUE(ring->TakeGem(monster));
        return gem;
    }
};

TEST_F(GemTest, AGemHomesOntoItsWalkingMonsterAndLandsExactlyOnIt) {
    RNS* path = MakePath({engine::Vector3(-4, 0, 1), engine::Vector3(4, 0, 1)});
    Monster* monster = MakeMonster(path, 0.3f, 1.0f);
    Step();
    Gem* gem = GiveGem(monster);
    EXPECT_EQ(gem->GemState(), Gem::FLY_TO_MONSTER);
    EXPECT_EQ(gem->transform()->parent(), monster->transform());
    EXPECT_EQ(ring->NumGemsInThePool(), 9);

    // Every step covers the share (1 - remaining / 0.5) of the way to the monster's new place
    // (from where the gem is once its carrier has moved it along as its child).
    int steps = 0;
    // The limit of 40 steps ends the loop if the gem never arrives; the state check after it then
    // fails.
    while (gem->GemState() == Gem::FLY_TO_MONSTER && steps < 40) {
        const engine::Vector3 before = gem->transform()->position();
        const engine::Vector3 carrierBefore = monster->transform()->position();
        Step();
        ++steps;
        // The gem is the monster's child, so the monster's own movement shifts it before it homes
        // in. Leaving that shift out would make the expected place lag behind.
        const engine::Vector3 carried = before + (monster->transform()->position() - carrierBefore);
        const engine::Vector3 target = monster->DrawPos() + gem->MonsterOffsetPos();
        const engine::Vector3 now = gem->transform()->position();
        if (gem->GemState() == Gem::FLY_TO_MONSTER) {
            // The share applies to the distance still open and not to the whole flight. With 0.4 s
            // left a step covers 0.2 of it, with 0.1 s left 0.8, so the gem closes in even on a
            // moving target.
            const float share = 1.0f - gem->Timer() / 0.5f;
            EXPECT_LT(engine::Vector3::Distance(now, carried + (target - carried) * share), 1e-4f) << "step " << steps;
        } else {
            // Exact equality is possible because the last step ends on the target itself, with no
            // remainder of the interpolation.
            EXPECT_EQ(now, target) << "lands exactly on the moving monster";
        }
    }
    EXPECT_EQ(gem->GemState(), Gem::TAKEN);
    // The flight lasts half a second, give or take two frames for the step in which the timer runs
    // out.
    EXPECT_NEAR(steps * kFrame, 0.5f, 2 * kFrame);
    Step(10);
    EXPECT_EQ(gem->transform()->position(), monster->DrawPos() + gem->MonsterOffsetPos()) << "rides along";
}

TEST_F(GemTest, ADroppedGemReturnsByItselfNearTheRingOffTheStageOrUnderTheBot) {
    struct Row {
        const char* name;
        engine::Vector3 at;
        bool bot;
        bool returns;
    };
    // The first spot is about 0.95 from the ring's centre, outside the ring's reach of 0.5 but
    // near enough to return. The last two rows use the same spot, so the bot alone decides between
    // them.
    const Row rows[] = {
        {"near the ring", kRingPos + engine::Vector3(0.9f, 0, 0.3f), false, true},
        {"off the stage", engine::Vector3(40, 0, 1), false, true},
        {"under the bot", engine::Vector3(3, 0, 2), true, true},
        {"on the stage", engine::Vector3(3, 0, 2), false, false},
    };
    for (const Row& r : rows) {
        ring->Restart();
        Step();
        engine::GameObject* bot = r.bot ? world.CreateGameObject("Bot") : nullptr;
        if (bot) bot->AddComponent<GubboBot2>();
        Monster* carrier = StandingMonster(r.at, false);
        Gem* gem = GiveGem(carrier);
        StepSeconds(0.6f);
        ASSERT_EQ(gem->GemState(), Gem::TAKEN) << r.name;
        // The slot is noted while the gem is away, to check later that it returns to its own place
        // and not just to any free one.
        const int slot = gem->PoolIndex();
        // The counter runs on through the rows, so only the increase caused by this drop is
        // compared.
        const int dropped = sound->Count(SoundManager::GEM_DROPED);
        carrier->DropGems();
        EXPECT_EQ(gem->transform()->parent(), ring->GOFreeGems()->transform()) << r.name;
        EXPECT_NEAR(gem->transform()->position().x, carrier->Position().x, kEps) << r.name;
        if (r.returns) {
            EXPECT_EQ(gem->GemState(), Gem::FLY_TO_POOL) << r.name;
            EXPECT_FALSE(Tappable(gem)) << r.name;
            StepSeconds(1.0f);
            // The flight home takes about one second; two more steps allow for rounding in the
            // summed frame times.
            Step(2);
            EXPECT_EQ(gem->GemState(), Gem::IN_THE_POOL) << r.name;
            EXPECT_EQ(ring->Slot(slot).COGem(), gem) << r.name;
            EXPECT_EQ(ring->NumGemsInThePool(), 10) << r.name;
        } else {
            EXPECT_EQ(gem->GemState(), Gem::FREE) << r.name;
            EXPECT_TRUE(Tappable(gem)) << r.name;
            EXPECT_EQ(sound->Count(SoundManager::GEM_DROPED), dropped + 1) << r.name;
            StepSeconds(1.0f);
            EXPECT_EQ(gem->GemState(), Gem::FREE) << "waits for a tap";
        }
        // A bot left behind would also send the next row's gem home, and that gem is expected to
        // stay.
        if (bot) world.Destroy(bot);
        world.Destroy(carrier->gameObject());
        Step();
    }
}

TEST_F(GemTest, ATappedGemGoesToANearerGemlessMonsterThatPassedTheRingOrFliesHome) {
    struct Row {
        const char* name;
        float monsterOffset; // from the gem, along the way away from the ring
        bool passed;
        bool carrying;
        bool refuses;
        bool toMonster;
    };
    // The monster must be nearer to the gem than its slot by more than the ring's reach: 3.5 - 0.5
    // = 3.0. At 0.5 it qualifies; at 3.2 it is nearer than the slot but not by enough. The other
    // rows keep the distance of 0.5 and change one condition each.
    const Row rows[] = {
        {"much nearer", 0.5f, true, false, false, true},
        {"not nearer by the ring's reach", 3.2f, true, false, false, false},
        {"has not passed the ring", 0.5f, false, false, false, false},
        {"already carries a gem", 0.5f, true, true, false, false},
        {"refuses the gem", 0.5f, true, false, true, false},
    };
    for (const Row& r : rows) {
        ring->Restart();
        Step();
        // The gem lies free 3.5 from its slot.
        Monster* carrier = StandingMonster(engine::Vector3(4, 0, -2), false);
        Gem* gem = GiveGem(carrier);
        StepSeconds(0.6f);
        carrier->DropGems();
        ASSERT_EQ(gem->GemState(), Gem::FREE) << r.name;
        ASSERT_TRUE(Tappable(gem));

        Monster* other = StandingMonster(gem->transform()->position() + engine::Vector3(r.monsterOffset, 0, 0));
        other->SetHasPassedPool(r.passed);
        if (r.carrying) other->SetNumHoldingGems(1);
        // A hidden monster meets all the conditions for the choice but turns the gem down, so the
        // gem has to fall back to flying home.
        if (r.refuses) other->SetVisible(false);
        const int retrieved = sound->Count(SoundManager::STAGE_GEM_TAKE);
        gem->gameObject()->SendMessage("EvMouseLBClick", gem->transform()->position());
        EXPECT_FALSE(Tappable(gem)) << r.name;
        if (r.toMonster) {
            EXPECT_EQ(gem->GemState(), Gem::FLY_TO_MONSTER) << r.name;
            EXPECT_EQ(gem->COParentMonster(), other) << r.name;
            EXPECT_EQ(sound->Count(SoundManager::STAGE_GEM_TAKE), retrieved) << "not a retrieval";
        } else {
            EXPECT_EQ(gem->GemState(), Gem::FLY_TO_POOL) << r.name;
            EXPECT_EQ(sound->Count(SoundManager::STAGE_GEM_TAKE), retrieved + 1) << r.name;
        }
        // The monster sound is also heard when the gem is refused, so it belongs to the attempt
        // and not to its success. Handing the carrier its gem earlier in the row does not play it.
        EXPECT_EQ(sound->Count(SoundManager::GEM_TAKE_MONSTER) > 0, r.toMonster || r.refuses) << r.name;
        // The check above asks for more than zero sounds, so an entry left from this row would
        // spoil the next one.
        sound->played.clear();

        // A second tap and a tap on a ring gem do nothing.
        const Gem::EGemState state = gem->GemState();
        // The handler is called directly, without the collider, so it is the gem's state that must
        // reject the tap.
        gem->EvMouseLBClick();
        EXPECT_EQ(gem->GemState(), state) << r.name;
        Gem* inRing = SlotGem(ring->GetActiveSlot());
        inRing->EvMouseLBClick();
        EXPECT_EQ(inRing->GemState(), Gem::IN_THE_POOL);

        monsters->RestartStage();
        world.Destroy(carrier->gameObject());
        world.Destroy(other->gameObject());
        Step();
    }
}

TEST_F(GemTest, AFreeGemIsTakenByAMonsterPassingWithinItsReach) {
    Monster* carrier = StandingMonster(engine::Vector3(3, 0, 1), false);
    Gem* gem = GiveGem(carrier);
    StepSeconds(0.6f);
    carrier->DropGems();
    ASSERT_EQ(gem->GemState(), Gem::FREE);
    // A walker passing 0.5 beside the gem (inside 0.7 + its radius) picks it up.
    RNS* path = MakePath({engine::Vector3(0, 0, 1.5f), engine::Vector3(6, 0, 1.5f)});
    Monster* walker = MakeMonster(path, 0.0f, 2.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(gem->COParentMonster(), walker);
    // The pickup happens somewhere during the two seconds, so the gem may still be flying or
    // already be carried. Both are accepted, and the carrier is checked separately.
    EXPECT_NE(gem->GemState(), Gem::FREE);
    EXPECT_GE(sound->Count(SoundManager::GEM_TAKE_MONSTER), 1);
}

TEST_F(GemTest, AKilledBossThrowsItsGemsSidewaysOfItsPathAndEachCanBeTappedBackOnceLanded) {
    // The boss walks along +x, so the throws go along +z or -z, turned by up to 45 degrees.
    RNS* path = MakePath({engine::Vector3(-4, 0, 2), engine::Vector3(4, 0, 2)});
    Monster* boss = MakeMonster(path, 0.6f, 0.0f, false);
    boss->SetIsBoss(true);
    std::vector<Gem*> gems;
    for (int i = 0; i < 3; ++i) {
        // The gem is taken without naming a monster; the GemTaken made next ties it to the boss
        // and starts its flight.
        engine::GameObject* go = ring->TakeGem();
        GemTaken taken(boss, go, ring);
        gems.push_back(taken.COGemTaken());
        EXPECT_EQ(gems.back()->GemState(), Gem::FLY_TO_BOSS);
    }
    StepSeconds(0.6f);
    for (Gem* g : gems) {
        EXPECT_EQ(g->GemState(), Gem::TAKEN);
        EXPECT_FALSE(g->GetComponent<engine::MeshRenderer>()->enabled()) << "the boss shows its gems itself";
    }

    // The boss's drop: the ring takes each gem back as free, then the gem is thrown.
    const engine::Vector3 from = boss->Position();
    for (Gem* g : gems) {
        // The ring must release the gem before it is thrown. EvBossDrop then replaces the free
        // state with the throw, shows the gem again and starts it at scale zero.
        ring->onMonsterDropGem(g->gameObject(), g);
        g->EvBossDrop(engine::Vector3::Zero(), boss);
        EXPECT_EQ(g->GemState(), Gem::FLY_LIKE_COIN);
        EXPECT_TRUE(g->GetComponent<engine::MeshRenderer>()->enabled());
        EXPECT_FLOAT_EQ(g->transform()->localScale().x, 0.0f);
    }
    StepSeconds(0.2f);
    for (Gem* g : gems) EXPECT_NEAR(g->Scale(), 0.5f * g->BasicScale(), 0.05f) << "growing over 0.4 s";
    // 0.45 s have now passed, more than the 0.4 s of growth, so the scale must be exactly the
    // basic one.
    StepSeconds(0.25f);
    for (Gem* g : gems) {
        EXPECT_FLOAT_EQ(g->Scale(), g->BasicScale());
        // The collider is there while the gem is still in the air, so being tappable is not
        // enough: the tap must also be ignored because of the state.
        EXPECT_TRUE(Tappable(g));
        g->EvMouseLBClick();
        EXPECT_EQ(g->GemState(), Gem::FLY_LIKE_COIN) << "not before it has landed";
    }
    StepSeconds(0.6f);
    for (Gem* g : gems) {
        ASSERT_EQ(g->GemState(), Gem::FREE);
        const engine::Vector3 d = g->transform()->position() - from;
        // Height is left out, as the throw's length of 0.25 to 0.4 is measured on the ground.
        const float len = std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_GE(len, 0.25f - kEps);
        EXPECT_LE(len, 0.4f + kEps);
        // Sideways of a path along x means along z. A turn of at most 45 degrees keeps the x part
        // no larger than the z part, to whichever side the gem was thrown.
        EXPECT_LE(std::fabs(d.x), std::fabs(d.z) + kEps) << "within 45 degrees of the side";
        EXPECT_TRUE(Tappable(g));
        g->EvMouseLBClick();
        EXPECT_EQ(g->GemState(), Gem::FLY_TO_POOL);
    }
    // The three gems fly home at the same time, so one wait is enough: 7 + 3 = 10.
    StepSeconds(1.1f);
    EXPECT_EQ(ring->NumGemsInThePool(), 10);
}

TEST_F(GemTest, ABossThrowCutShortAtTheBottomStillEndsFullSizeAndTappable) {
    // The boss dies below the throw's bottom bound: the throw ends at its first step.
    const float bottom = level->RightBottomScreenBound().z + 1.5f;
    // The path runs 0.6 below the bound, farther than the longest throw of 0.4, so no throw
    // direction could bring the gem back above it.
    RNS* path = MakePath({engine::Vector3(-4, 0, bottom - 0.6f), engine::Vector3(4, 0, bottom - 0.6f)});
    Monster* boss = MakeMonster(path, 0.7f, 0.0f, false);
    boss->SetIsBoss(true);
    GemTaken taken(boss, ring->TakeGem(), ring);
    Gem* gem = taken.COGemTaken();
    StepSeconds(0.6f);
    ring->onMonsterDropGem(gem->gameObject(), gem);
    gem->EvBossDrop(engine::Vector3::Zero(), boss);
    // Four steps fall short of the 0.4 s of growth, so the full scale checked below must be set by
    // the end of the throw and not by growing.
    Step(4);
    EXPECT_EQ(gem->GemState(), Gem::FREE);
    EXPECT_FLOAT_EQ(gem->Scale(), gem->BasicScale());
    EXPECT_TRUE(Tappable(gem));
    gem->EvMouseLBClick();
    EXPECT_EQ(gem->GemState(), Gem::FLY_TO_POOL);
}

TEST_F(GemTest, ACarriedGemIsStoredByItsRingsNameAndTakenFromThatRingOnLoad) {
    Monster* carrier = StandingMonster(engine::Vector3(3, 0, 2), false);
    GiveGem(carrier);
    const GemTaken& taken = carrier->GemsTaken().front();
    // The key is built from the monster's key and the gem's index. The value is the name of the
    // ring, so loading takes a gem from that ring and does not look for the same gem.
    taken.Save("ActiveMoster0", 0);
    EXPECT_EQ(PlayerPrefsWrapper::GetStringSecure(GemTaken::PoolNameKey("ActiveMoster0", 0)), Level::kGemsPoolName);

    Monster* restored = StandingMonster(engine::Vector3(-3, 0, 2), false);
    GemTaken loaded;
    ASSERT_TRUE(loaded.Load(restored, "ActiveMoster0", 0));
    EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure(GemTaken::PoolNameKey("ActiveMoster0", 0)));
    EXPECT_EQ(loaded.COPool(), ring);
    EXPECT_EQ(loaded.GOGemTaken()->transform()->parent(), restored->transform());
    EXPECT_EQ(loaded.COGemTaken()->COParentMonster(), restored);
    // The first carrier still holds its gem and the restored monster took another, so 10 - 2 = 8
    // remain.
    EXPECT_EQ(ring->NumGemsInThePool(), 8);

    // A key naming no ring leaves the monster without a gem.
    PlayerPrefsWrapper::SetStringSecure(GemTaken::PoolNameKey("ActiveMoster1", 0), "NoSuchRing");
    engine::LogCapture cap;
    GemTaken missing;
    EXPECT_FALSE(missing.Load(restored, "ActiveMoster1", 0));
    // A failed load must leave no gem behind, and the ring's count must not change either.
    EXPECT_EQ(missing.GOGemTaken(), nullptr);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "NoSuchRing"), 1);
    EXPECT_EQ(ring->NumGemsInThePool(), 8);
}

TEST_F(GemTest, RingGemsKeepTheirPlacesInPauseAndAFlightHomeWaitsOutPauseTutorialAndTheEnd) {
    Monster* carrier = StandingMonster(engine::Vector3(3, 0, 2), false);
    Gem* gem = GiveGem(carrier);
    StepSeconds(0.6f);
    carrier->DropGems();
    gem->EvMouseLBClick();
    ASSERT_EQ(gem->GemState(), Gem::FLY_TO_POOL);
    // The gem is stopped partway: about 0.3 s of its one-second flight are over.
    StepSeconds(0.3f);
    Gem* lying = SlotGem(5);
    // The states follow each other with no normal play between them, so the gem must hold still
    // for three seconds in all, much longer than its flight would need.
    for (Level::EGameState state : {Level::PAUSE, Level::TUTORIAL, Level::END_GAME}) {
        level->SetStageState(state);
        // Both places are read after the state is set, so movement before the change does not
        // count.
        const engine::Vector3 flying = gem->transform()->position();
        const engine::Vector3 inRing = lying->transform()->position();
        StepSeconds(1.0f);
        EXPECT_EQ(gem->transform()->position(), flying) << state;
        if (state == Level::PAUSE) {
            EXPECT_EQ(lying->transform()->position(), inRing) << "no bobbing in pause";
        }
        EXPECT_EQ(gem->GemState(), Gem::FLY_TO_POOL) << state;
    }
    level->SetStageState(Level::MODE_NORMAL);
    // About 0.7 s of flight remain, so 0.8 s are enough if the timer stood still during the three
    // states and went on from there.
    StepSeconds(0.8f);
    EXPECT_EQ(gem->GemState(), Gem::IN_THE_POOL);
}

} // namespace
