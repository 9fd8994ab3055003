/*
 * Checks a gem ring mostly by driving it directly: gems are taken, dropped, put back, restarted,
 * saved and loaded, and the slots, count, sounds, effects and log are read afterwards. Each test
 * calls BuildStage itself, because some need special options or a log capture around it. A gem in
 * the ring hangs under GOSlaveGems and a dropped one under GOFreeGems, so the tests follow a gem
 * by its slot, state and parent. Two tests build a second ring, whose effect or text children must
 * exist before the step that starts it.
 */
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "stage/EconomyFixture.h"

using namespace econ_test;

namespace {

class GemRingTest : public EconomyTest {
protected:
    // The index is not checked, so it must lie inside the sound list; a stage built with fewer
    // entries allows fewer values.
    bool Playing(int sfx) const { return ring->_SfxGemsTaken[static_cast<size_t>(sfx)]->isPlaying(); }
    // Children marked for destruction may still hang under the holder, so they are skipped and
    // only the gems that stay are counted.
    int GemsIn(const engine::GameObject* holder) const {
        int n = 0;
        for (const engine::Transform* t : holder->transform()->children())
            if (!t->gameObject()->IsDestroying()) ++n;
        return n;
    }
};

TEST_F(GemRingTest, TenGemsLieOnTheEllipseAndBobATenthOfAPeriodApart) {
    BuildStage();
    ASSERT_EQ(ring->NumGemsInThePool(), 10);
    EXPECT_TRUE(ring->StartFinished());
    for (int i = 0; i < 10; ++i) {
        // Neighbouring slots are 36 degrees apart on an ellipse with half-axes 1 along x and 0.5
        // along z. Slot 2, at 72 degrees, lies about 0.309 in x and 0.476 in z from the centre.
        const float a = static_cast<float>(i) * 2.0f * engine::Mathf::PI / 10.0f;
        const engine::Vector3 slot = ring->Slot(i).m_vPosition;
        EXPECT_NEAR(slot.x, kRingPos.x + std::cos(a), kEps) << i;
        EXPECT_NEAR(slot.z, kRingPos.z + 0.5f * std::sin(a), kEps) << i;
        ASSERT_NE(SlotGem(i), nullptr);
        EXPECT_EQ(SlotGem(i)->PoolIndex(), i);
        EXPECT_EQ(SlotGem(i)->GemState(), Gem::IN_THE_POOL);
    }
    EXPECT_NEAR(ring->Slot(0).m_vPosition.x, kRingPos.x + 1.0f, kEps) << "slot 0 at +x";

    // Bobbing: each gem's depth is its slot's + 0.1 sin(phase), the phases a tenth of a turn apart
    // and turning once in 2 s.
    Step(7);
    const float twoPi = 2.0f * engine::Mathf::PI;
    const float phase0 = ring->Slot(0).m_Flow.m_fOffset;
    for (int i = 0; i < 10; ++i) {
        const float phase = ring->Slot(i).m_Flow.m_fOffset;
        // std::fmod keeps the sign of its first argument, so two full turns are added to keep it
        // positive when phase0 has the larger value.
        const float apart = std::fmod(phase - phase0 + 2.0f * twoPi, twoPi);
        // Both sides are reduced to the shorter way round the circle. For i = 7 the gap of 0.7
        // turn becomes 0.3 on both sides, and for i = 0 a rounding error that gives almost a full
        // turn still counts as nearly zero.
        EXPECT_NEAR(std::fmin(apart, twoPi - apart), std::fmin(i * twoPi / 10, twoPi - i * twoPi / 10), 1e-3f) << i;
        EXPECT_NEAR(SlotGem(i)->PoolPos().z, ring->Slot(i).m_vPosition.z + 0.1f * std::sin(phase), 1e-5f) << i;
    }
    Step();
    // The transform only has to stay close to PoolPos, which is why the tolerance is much wider
    // than the one for PoolPos itself.
    EXPECT_NEAR(SlotGem(3)->transform()->position().z, SlotGem(3)->PoolPos().z, 0.02f) << "the gem follows";
    // The sine is compared instead of the phase, so it makes no difference whether the phase keeps
    // growing or wraps after a full turn.
    const float before = std::sin(ring->Slot(0).m_Flow.m_fOffset);
    StepSeconds(2.0f);
    EXPECT_NEAR(std::sin(ring->Slot(0).m_Flow.m_fOffset), before, 1e-3f) << "a 2 s period";
}

TEST_F(GemRingTest, EveryGemTakenFromTheRingPlaysItsOwnSoundAndAnEmptyRingGivesNone) {
    BuildStage();
    for (int n = 0; n < 10; ++n) {
        // Gems leave from the lowest filled slot upwards. After the take with n = 3, slots 0 to 3
        // are empty, six gems remain and the active slot is 4; after the last take it is -1.
        engine::GameObject* gem = ring->TakeGem();
        ASSERT_NE(gem, nullptr) << n;
        EXPECT_TRUE(Playing(n)) << "gem " << n + 1 << " plays entry " << n;
        // The last round has no following sound, so entry 10 is not read.
        if (n + 1 < 10) {
            EXPECT_FALSE(Playing(n + 1));
        }
        EXPECT_EQ(ring->NumGemsInThePool(), 9 - n);
        EXPECT_EQ(ring->GetActiveSlot(), n + 1 < 10 ? n + 1 : -1);
    }
    // The sounds of the ten takes may still be running. Stopping them first means that a sound
    // heard after the next call could only come from the take on the empty ring.
    for (int n = 0; n < 10; ++n) ring->_SfxGemsTaken[static_cast<size_t>(n)]->Stop();
    EXPECT_EQ(ring->TakeGem(), nullptr);
    for (int n = 0; n < 10; ++n) EXPECT_FALSE(Playing(n));
    EXPECT_EQ(ring->GetFreeSlot(), 0);
}

TEST_F(GemRingTest, AShortSoundListIsLoggedOnceAndSkipped) {
    // With three entries, the takes n = 0 to 2 have a sound and the seven from n = 3 on have none.
    // Each must still hand out its gem, and together they may log only one error.
    BuildStage(Options{.sfxEntries = 3});
    engine::LogCapture cap;
    for (int n = 0; n < 10; ++n) ASSERT_NE(ring->TakeGem(), nullptr) << n;
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "_SfxGemsTaken"), 1);
    EXPECT_EQ(ring->NumGemsInThePool(), 0);
}

TEST_F(GemRingTest, AddGemFillsOnlyFreeSlotsAndResolvesASlotConflict) {
    BuildStage();
    engine::GameObject* before = ring->Slot(0).GOGem();
    // A null argument asks the ring to make a new gem from its template, as the later call into
    // the empty slot 0 shows.
    ring->AddGem(nullptr);
    EXPECT_EQ(ring->NumGemsInThePool(), 10) << "a full ring takes nothing";
    EXPECT_EQ(ring->Slot(0).GOGem(), before);
    EXPECT_EQ(GemsIn(ring->GOSlaveGems()), 10);

    // Two gems out; the one of slot 0 comes back while a new gem already fills slot 0.
    engine::GameObject* first = ring->TakeGem();
    engine::GameObject* second = ring->TakeGem();
    // Reporting the drop makes the gem FREE and moves it under GOFreeGems, but does not fill its
    // old slot: 0 and 1 stay open here.
    ring->onMonsterDropGem(first, first->GetComponent<Gem>());
    ring->onMonsterDropGem(second, second->GetComponent<Gem>());
    EXPECT_EQ(first->GetComponent<Gem>()->GemState(), Gem::FREE);
    EXPECT_EQ(first->transform()->parent(), ring->GOFreeGems()->transform());
    ring->AddGem(nullptr);
    EXPECT_NE(ring->Slot(0).GOGem(), nullptr);
    EXPECT_NE(ring->Slot(0).GOGem(), first);

    engine::LogCapture cap;
    // The gem's own slot 0 is occupied, so it must move to slot 1 and have its PoolIndex rewritten
    // to match. A stale index would point at another gem's slot.
    ring->AddGem(first);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "lepiej to sprawdzic, nie powinien tu wejsc"), 1);
    EXPECT_EQ(ring->Slot(1).GOGem(), first) << "the lowest free slot";
    EXPECT_EQ(first->GetComponent<Gem>()->PoolIndex(), 1);
    EXPECT_EQ(first->GetComponent<Gem>()->GemState(), Gem::IN_THE_POOL);
    EXPECT_EQ(first->transform()->parent(), ring->GOSlaveGems()->transform());
    EXPECT_EQ(ring->NumGemsInThePool(), 10);
    // This gem came from slot 1, which is now taken too, and no other slot is free.
    ring->AddGem(second);
    EXPECT_EQ(ring->NumGemsInThePool(), 10) << "never more than GemsNum";
}

TEST_F(GemRingTest, RestartPutsDroppedGemsBackIntoTheirSlotsAndMakesTheRest) {
    BuildStage();
    // Three gems leave: one carried off (destroyed with its monster), two lying dropped.
    engine::GameObject* carried = ring->TakeGem();
    engine::GameObject* dropped1 = ring->TakeGem();
    engine::GameObject* dropped2 = ring->TakeGem();
    ring->onMonsterDropGem(dropped1, dropped1->GetComponent<Gem>());
    ring->onMonsterDropGem(dropped2, dropped2->GetComponent<Gem>());
    // The gem gets a collider by hand, so that the check after the restart has something that must
    // be gone.
    dropped1->GetComponent<Gem>()->MakeTappable();
    world.Destroy(carried);
    Step();
    ASSERT_EQ(ring->NumGemsInThePool(), 7);

    // The dropped gems must reclaim slots 1 and 2 before new ones are made. Otherwise a new gem
    // could occupy a returning gem's place; here only slot 0 is left to fill.
    ring->Restart();
    EXPECT_EQ(ring->NumGemsInThePool(), 10);
    EXPECT_EQ(ring->Slot(1).GOGem(), dropped1);
    EXPECT_EQ(ring->Slot(2).GOGem(), dropped2);
    ASSERT_NE(ring->Slot(0).GOGem(), nullptr);
    EXPECT_EQ(ring->Slot(0).COGem()->PoolIndex(), 0) << "a new gem in the lowest free slot";
    // A removed component may still be found until its destruction is carried out, so either a
    // missing collider or one being destroyed is accepted.
    EXPECT_EQ(dropped1->GetComponent<engine::Collider>() == nullptr ||
                  dropped1->GetComponent<engine::Collider>()->IsDestroying(),
              true)
        << "back in the ring a gem cannot be tapped";
    Step();
    EXPECT_EQ(GemsIn(ring->GOFreeGems()), 0);
    EXPECT_EQ(GemsIn(ring->GOSlaveGems()), 10);
}

TEST_F(GemRingTest, EndOfStageEffectsFollowTheLivesLeft) {
    BuildStage();
    // A second ring whose effect children exist when it starts.
    engine::GameObject* second = world.CreateGameObject("Ring2");
    engine::ParticleSystem* e =
        world.CreateGameObject(GemsPool::kFxEndGameName, second->transform())->AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem* p = world.CreateGameObject(GemsPool::kFxEndGamePerfectName, second->transform())
                                    ->AddComponent<engine::ParticleSystem>();
    GemsPool* other = second->AddComponent<GemsPool>();
    other->PoolGem = ring->PoolGem;
    // This step starts the second ring, and both effects must be off from then until the stage
    // ends.
    Step();
    EXPECT_FALSE(e->emissionEnabled());
    EXPECT_FALSE(p->emissionEnabled());

    struct Row {
        int lives;
        bool end, perfect;
    };
    // The rows run on the same ring without a restart, so each EvEndGame must also switch off what
    // the row before left on. With 4 lives the perfect effect goes off and the plain one on; with
    // 0 both are off.
    for (const Row& r : {Row{10, false, true}, Row{4, true, false}, Row{0, false, false}}) {
        status->m_PrivateData.m_nCurrentLife = r.lives;
        other->EvEndGame();
        EXPECT_EQ(e->emissionEnabled(), r.end) << r.lives;
        EXPECT_EQ(p->emissionEnabled(), r.perfect) << r.lives;
    }
    other->Restart();
    EXPECT_FALSE(e->emissionEnabled());
    EXPECT_FALSE(p->emissionEnabled());
}

TEST_F(GemRingTest, TheMoneyTextChangesOnlyWithTheWholeNumberOfTheShownMoney) {
    BuildStage();
    engine::GameObject* holder = world.CreateGameObject("Ring2");
    engine::TextMesh* text = world.CreateGameObject("Money", holder->transform())->AddComponent<engine::TextMesh>();
    GemsPool* other = holder->AddComponent<GemsPool>();
    other->PoolGem = ring->PoolGem;
    Step();
    const std::string shown = text->text();
    EXPECT_EQ(shown, std::to_string(static_cast<int>(status->DestMoney())));

    // The ring would never write this word, so any rewrite of the text, even with an equal number,
    // would show.
    text->SetText("marker");
    // The fraction is cut, not rounded: 100 becomes 100.6, still shown as 100, while rounding
    // would give 101. The current and the destination money are set equal so that no difference
    // between them can move the shown amount.
    status->m_PrivateData.m_fDestMoney = std::floor(status->DestMoney()) + 0.6f;
    status->m_PrivateData.m_fCurrentMoney = status->m_PrivateData.m_fDestMoney;
    Step();
    EXPECT_EQ(text->text(), "marker") << "same whole number: the text stays";
    status->m_PrivateData.m_fDestMoney += 1.0f;
    status->m_PrivateData.m_fCurrentMoney = status->m_PrivateData.m_fDestMoney;
    Step();
    EXPECT_EQ(text->text(), std::to_string(static_cast<int>(status->DestMoney())));
}

TEST_F(GemRingTest, TheSnapshotRestoresDroppedGemsAndTheRingCount) {
    BuildStage();
    // Saved: two gems lying dropped, one carried away; seven in the ring.
    world.Destroy(ring->TakeGem());
    engine::GameObject* a = ring->TakeGem();
    engine::GameObject* b = ring->TakeGem();
    a->transform()->SetPosition(engine::Vector3(2, 0.2f, 1));
    b->transform()->SetPosition(engine::Vector3(-2, 0.2f, 3));
    ring->onMonsterDropGem(a, a->GetComponent<Gem>());
    ring->onMonsterDropGem(b, b->GetComponent<Gem>());
    // The snapshot holds two dropped gems and seven in the ring. The destroyed one is in neither
    // count, so the sum is 9 and not 10.
    ring->SaveGame();
    EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure("NumOfFreeGems", -1), 2);
    EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure("TotActiveGems", -1), 7);
    EXPECT_TRUE(PlayerPrefsWrapper::HasKeySecure("GroundGemFree0PosX"));

    // The ring is filled again first, so Load has to take it down from ten to seven and cannot
    // pass by leaving it alone.
    ring->Restart();
    Step();
    ASSERT_EQ(ring->NumGemsInThePool(), 10);
    ring->Load();
    Step();
    EXPECT_EQ(ring->NumGemsInThePool(), 7);
    EXPECT_EQ(GemsIn(ring->GOSlaveGems()), 7);
    ASSERT_EQ(GemsIn(ring->GOFreeGems()), 2);
    // Dropped gems are restored in the order they were saved, so the first child must be at the
    // place given to the first gem.
    const engine::Vector3 p0 = ring->GOFreeGems()->transform()->GetChild(0)->position();
    EXPECT_NEAR(p0.x, 2.0f, kEps);
    EXPECT_NEAR(p0.z, 1.0f, kEps);
    for (const engine::Transform* t : ring->GOFreeGems()->transform()->children()) {
        EXPECT_EQ(t->gameObject()->GetComponent<Gem>()->GemState(), Gem::FREE);
        EXPECT_NE(t->gameObject()->GetComponent<engine::Collider>(), nullptr) << "a restored dropped gem can be tapped";
    }
    // Loading uses up the snapshot: its keys are gone afterwards, those of the single gems
    // included.
    EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure("NumOfFreeGems"));
    EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure("GroundGemFree0PosX"));

    // Counts that do not fit the ring leave it as it is.
    ring->Restart();
    Step();
    // 500 dropped gems cannot come from a ring of ten. The whole snapshot is refused, so the
    // valid-looking 3 is not applied either and the ring keeps ten.
    PlayerPrefsWrapper::SetIntSecure("NumOfFreeGems", 500);
    PlayerPrefsWrapper::SetIntSecure("TotActiveGems", 3);
    engine::LogCapture cap;
    ring->Load();
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "NumOfFreeGems"), 1);
    EXPECT_EQ(ring->NumGemsInThePool(), 10);
}

TEST_F(GemRingTest, MonstersWithinReachTakeOneGemEachAndABossMustComeCloser) {
    BuildStage();
    struct Row {
        const char* name;
        float distance; // from the ring's centre, along x
        bool boss;
        bool takes;
    };
    // The ring's reach is 0.5; the monsters' radius 0.1.
    const Row rows[] = {
        {"within reach plus radius", 0.55f, false, true},
        {"beyond reach plus radius", 0.65f, false, false},
        {"boss within half the reach", 0.2f, true, true},
        {"boss within reach but not half of it", 0.3f, true, false},
    };
    for (const Row& r : rows) {
        ring->Restart();
        Step();
        Monster* m = StandingMonster(kRingPos + engine::Vector3(r.distance, 0, 0));
        m->SetIsBoss(r.boss);
        // Thirty steps give a monster that stays in reach many chances, so a second gem taken by
        // mistake would show in the count.
        Step(30);
        EXPECT_EQ(ring->NumGemsInThePool(), r.takes ? 9 : 10) << r.name << ": one gem, however long it stays";
        EXPECT_EQ(m->NumHoldingGems(), r.takes ? 1 : 0) << r.name;
        EXPECT_EQ(ring->Slot(0).GOGem() == nullptr, r.takes) << r.name << ": the lowest slot's gem";
        EXPECT_EQ(m->HasPassedPool(), r.distance < 0.6f) << r.name << ": every monster in reach has passed";
        monsters->RestartStage();
        // The monster has to go before the next row, or it could take a gem from the refilled
        // ring.
        world.Destroy(m->gameObject());
        Step();
    }

    // An empty ring still marks the monsters passing it.
    ring->Restart();
    Step();
    for (int i = 0; i < 10; ++i) ring->TakeGem();
    Monster* m = StandingMonster(kRingPos + engine::Vector3(0.3f, 0, 0));
    // The mark is set by the step that follows and not when the monster is made.
    EXPECT_FALSE(m->HasPassedPool());
    Step();
    EXPECT_TRUE(m->HasPassedPool());
    EXPECT_EQ(m->NumHoldingGems(), 0);
}

TEST_F(GemRingTest, WithoutAGemTemplateTheRingIsEmptyAndSaysSo) {
    // The capture must start before the stage is built, because the missing template is reported
    // during the build.
    engine::LogCapture cap;
    BuildStage(Options{.gemTemplate = false});
    EXPECT_EQ(ring->NumGemsInThePool(), 0);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "PoolGem"), 1);
    ring->Restart();
    EXPECT_EQ(ring->NumGemsInThePool(), 0);
}

} // namespace
