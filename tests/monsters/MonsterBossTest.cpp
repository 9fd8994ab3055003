/*
 * Tests a boss from its creation to the end of its life: armour and health bar, hit sounds, a meal
 * at a gem ring, death, and escape through the hole. The fixture builds the boss by hand on a
 * short straight path and binds recorders to static events. They append to one shared list, so a
 * test can check the order across different events. Time moves with Step, and the checks are
 * placed just before or just after the moment something should change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "stage/Gem.h"
#include "stage/GemsPool.h"
#include "tests/monsters/MonstersFixture.h"

using namespace monsters_test;
using engine::Vector3;

class MonsterBossTest : public MonstersTest {
protected:
    MonsterBossTest() {
        path = MakePath("Path", {{0, 0, 0}, {10, 0, 0}});
        MonsterBoss::EventBossCreated +=
            engine::Callback<MonsterBoss*>::Bind(this, [this](MonsterBoss*) { events.push_back("created"); });
        MonsterBoss::EventBossStartedDying +=
            engine::Callback<MonsterBoss*>::Bind(this, [this](MonsterBoss*) { events.push_back("started dying"); });
        // Written down as "gone" because this event is also raised for a boss that leaves through
        // the hole. A kill adds "kill reported" when there is a game status.
        MonsterBoss::EventBossKilled +=
            engine::Callback<MonsterBoss*>::Bind(this, [this](MonsterBoss*) { events.push_back("gone"); });
        GameStatus::EventMonsterKilled +=
            engine::Callback<Monster*>::Bind(this, [this](Monster*) { events.push_back("kill reported"); });
        GameStatus::EventMonsterReachedEndPath +=
            engine::Callback<Monster*>::Bind(this, [this](Monster*) { events.push_back("reached end"); });
    }

    // A boss with a body, eyes, a stunned look, a progress bar and, when asked, a death animation
    // of `dieLength` seconds.
    MonsterBoss* MakeBoss(float armor, float dieLength = 0.0f) {
        // The object stays inactive until its children and fields are in place, so that the boss
        // wakes with them set. The progress bar is not handed over; the boss finds it by itself.
        engine::GameObject* go = world.CreateGameObject("Boss", manager->transform());
        go->SetActive(false);
        auto child = [&](const char* name) { return world.CreateGameObject(name, go->transform()); };
        engine::GameObject* body = child("Body");
        engine::GameObject* eyes = child("Eyes");
        engine::GameObject* stunned = child("HitByLaser");
        child("Bar")->AddComponent<MyProgressBar>();
        MonsterBoss* boss = go->AddComponent<MonsterBoss>();
        boss->splineSpeed = 100.0f;
        boss->Armor = armor;
        boss->TimeScaleMonsterHit = 0.1f;
        boss->m_fRadius = 0.5f;
        boss->SfxHit = SoundManager::ENEMY_BOSS_HIT;
        boss->_SfxHit1 = SoundManager::ENEMY_BOSS_HIT_2;
        boss->_SkinnedMeshBody = body->AddComponent<engine::MeshRenderer>();
        boss->_SkinnedMeshEye = eyes->AddComponent<engine::MeshRenderer>();
        boss->_GOMonster = body;
        boss->_HitByLaser = stunned;
        boss->_TextureBossNormal = engine::Texture::MakePlaceholder("BossNormal");
        boss->_TextureBossSlow = engine::Texture::MakePlaceholder("BossSlow");
        boss->_TextureBossGems = engine::Texture::MakePlaceholder("BossGems");
        // With no length `_AnimDieing` stays unset and the boss dies at once. Otherwise the clip's
        // object starts hidden and does not play by itself, so it waits for the boss's death.
        if (dieLength > 0.0f) {
            engine::GameObject* dying = child("Dying");
            dying->SetActive(false);
            auto clip = std::make_shared<engine::AnimationClip>("Die");
            clip->SetLength(dieLength);
            engine::Animation* anim = dying->AddComponent<engine::Animation>();
            anim->clip = clip;
            anim->playAutomatically = false;
            boss->_AnimDieing = dying;
        }
        go->SetActive(true);
        boss->SetIsBoss(true);
        boss->SetSpline(path);
        boss->BugFixSetPosition(path->GetPosition(0.0f));
        manager->EvCreateMonster(boss);
        return boss;
    }
    // The ring is filled from the template only once the world runs, so a test must Step before it
    // takes a gem.
    GemsPool* MakeRing(int gems) {
        engine::GameObject* go = world.CreateGameObject("GemsPool");
        go->transform()->SetPosition({-40, 0, -40});
        GemsPool* ring = go->AddComponent<GemsPool>();
        ring->GemsNum = gems;
        ring->PoolGem = std::make_shared<engine::Template>("MonsterTestGem");
        return ring;
    }
    engine::Texture* MainTexture(MonsterBoss* boss) { return boss->_SkinnedMeshBody->material()->mainTexture().get(); }

    RNS* path = nullptr;
    std::vector<std::string> events;
};

TEST_F(MonsterBossTest, ArmourMultipliesAndTheBarShowsTargetHealth) {
    MonsterBoss* boss = MakeBoss(100.0f);
    // Each call multiplies what is there: 100 times 4 is 400, and 400 times 1.2 is 480. Target and
    // current armour rise together, so the bar still starts full.
    boss->SetExtraArmor(2.0f * 2.0f); // the wave's scale times the HARD factor
    boss->SetExtraArmor(1.0f + 0.2f); // one plus the extra-monster factor
    EXPECT_FLOAT_EQ(boss->Armor, 480.0f);
    EXPECT_FLOAT_EQ(boss->CurrentArmor(), 480.0f);
    EXPECT_FLOAT_EQ(boss->TIME_HIT_BY_TESLA, 0.3f);
    EXPECT_EQ(sound->Count(SoundManager::ENEMY_BOSS_LAUGH), 1) << "it laughs when it wakes";
    Step(1);
    EXPECT_EQ(events, std::vector<std::string>{"created"});
    ASSERT_NE(boss->HealthBar(), nullptr);
    EXPECT_FLOAT_EQ(boss->HealthBar()->Value, 1.0f);
    // 480 less 120 leaves 360, and 360 / 480 is the 0.75 expected on the bar.
    boss->Hit(120.0f);
    Step(1);
    EXPECT_FLOAT_EQ(boss->HealthBar()->Value, 0.75f) << "the bar drops at once with the target health";
    Step(Frames(0.1f) + 1);
    EXPECT_FLOAT_EQ(boss->Radius(), 0.5f) << "a boss's reach does not shrink";
    EXPECT_FALSE(boss->EvHitByTornado(Vector3(-1, 0, 0)));

    boss->EvHitByLaser();
    EXPECT_TRUE(boss->_HitByLaser->activeSelf());
    EXPECT_FALSE(boss->_SkinnedMeshBody->enabled());
    Step(Frames(0.3f) + 1);
    EXPECT_EQ(boss->MonsterState(), Monster::MOVING);
    EXPECT_FALSE(boss->_HitByLaser->activeSelf());
    EXPECT_TRUE(boss->_SkinnedMeshEye->enabled());
}

TEST_F(MonsterBossTest, HitSoundsComeAtMostOncePerWaitAndAlternate) {
    MonsterBoss* boss = MakeBoss(100.0f);
    // Standing still keeps the boss from reaching the end of the path during the 20 rounds, which
    // last about 40 seconds.
    boss->splineSpeed = 0.0f;
    Step(1);
    int hit1 = 0, hit2 = 0;
    for (int i = 0; i < 20; ++i) {
        const SoundManager::ESoundID first = boss->sfxHit();
        EXPECT_NE(first, SoundManager::SILENCE);
        hit1 += first == SoundManager::ENEMY_BOSS_HIT;
        hit2 += first == SoundManager::ENEMY_BOSS_HIT_2;
        // The wait is not over after one second but is over after two, so each round has a call
        // that sounds at its start and a silent one in its middle.
        Step(Frames(1.0f));
        EXPECT_EQ(boss->sfxHit(), SoundManager::SILENCE) << "too soon after the last one";
        Step(Frames(1.0f) + 1);
    }
    EXPECT_EQ(hit1 + hit2, 20);
    EXPECT_GT(hit1, 0);
    EXPECT_GT(hit2, 0);
}

TEST_F(MonsterBossTest, EatsARingGemByGemThenLaughsAndWalksOn) {
    engine::LogCapture cap;
    GemsPool* ring = MakeRing(5);
    MonsterBoss* boss = MakeBoss(100.0f);
    Step(1);
    ASSERT_EQ(ring->NumGemsInThePool(), 5);
    ASSERT_TRUE(boss->TakeGem(ring->TakeGem(), ring));
    EXPECT_EQ(boss->MonsterState(), Monster::TAKING_GEM);
    EXPECT_EQ(MainTexture(boss), boss->_TextureBossGems.get()) << "the gems show from the first gem on";
    const float standing = boss->SplinePos();
    const int laughs = sound->Count(SoundManager::ENEMY_BOSS_LAUGH);

    // The boss takes about one gem a second: the first was handed over at 0, and the others follow
    // near 1, 2, 3 and 4 seconds. At 4.5 seconds it holds all five but has not finished the last.
    Step(Frames(4.5f));
    EXPECT_EQ(boss->NumHoldingGems(), 5);
    EXPECT_EQ(ring->NumGemsInThePool(), 0);
    EXPECT_EQ(boss->MonsterState(), Monster::TAKING_GEM);
    EXPECT_EQ(boss->SplinePos(), standing) << "it stands still while eating";
    // Just past 5 seconds the last gem is finished: the boss laughs once, lets go of the ring and
    // may walk again.
    Step(Frames(0.5f) + 8);
    EXPECT_EQ(boss->MonsterState(), Monster::MOVING);
    EXPECT_EQ(sound->Count(SoundManager::ENEMY_BOSS_LAUGH), laughs + 1);
    EXPECT_EQ(boss->CurrGemsPool(), nullptr);
    Step(2);
    EXPECT_GT(boss->SplinePos(), standing);

    // A free gem is picked up on the way without stopping.
    engine::GameObject* loose = world.Instantiate("MonsterTestGem", Vector3(1, 0, 1), engine::Quaternion::Identity());
    loose->GetComponent<Gem>()->SetGemState(Gem::FREE);
    EXPECT_TRUE(boss->TakeGem(loose, ring));
    EXPECT_EQ(boss->MonsterState(), Monster::MOVING);
    EXPECT_EQ(boss->NumHoldingGems(), 6);
}

TEST_F(MonsterBossTest, KilledWhileEatingDiesAtOnceAndThrowsOutEveryGem) {
    engine::LogCapture cap;
    GemsPool* ring = MakeRing(5);
    MonsterBoss* boss = MakeBoss(100.0f);
    Step(1);
    ASSERT_TRUE(boss->TakeGem(ring->TakeGem(), ring));
    // One gem was handed over and one more is taken after a second, which makes two and leaves
    // three in the ring.
    Step(Frames(1.0f) + 1);
    ASSERT_EQ(boss->NumHoldingGems(), 2);
    std::vector<Gem*> gems;
    // The gems are noted before the hit, because the boss and its list are not to be used after
    // its death.
    for (const GemTaken& taken : boss->GemsTaken()) gems.push_back(taken.COGemTaken());
    events.clear();
    EXPECT_TRUE(boss->Hit(500.0f));
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"gone"})) << "no game status here: only the boss's own event";
    for (Gem* gem : gems) {
        EXPECT_EQ(gem->GemState(), Gem::FLY_LIKE_COIN);
        EXPECT_EQ(gem->transform()->parent(), ring->GOFreeGems()->transform());
    }
    EXPECT_EQ(ring->NumGemsInThePool(), 3);
    EXPECT_EQ(manager->NumMonsters(), 0);
}

TEST_F(MonsterBossTest, DeathAnimationDelaysTheKillAndTheLastEvent) {
    engine::LogCapture cap; // the game status runs without a stage root
    world.CreateGameObject("GameStatus")->AddComponent<GameStatus>();
    // `atDeath` is the list of events shortly after the hit, `later` the list once any animation
    // is over. With no animation the two are the same.
    struct Row {
        float dieLength;
        std::vector<std::string> atDeath;
        std::vector<std::string> later;
    };
    const Row rows[] = {
        {0.5f, {"created", "started dying"}, {"created", "started dying", "kill reported", "gone"}},
        {0.0f, {"created", "kill reported", "gone"}, {"created", "kill reported", "gone"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dieLength);
        events.clear();
        MonsterBoss* boss = MakeBoss(10.0f, r.dieLength);
        const engine::Handle<engine::GameObject> object(boss->gameObject());
        Step(1);
        // A hit equal to the armour is enough to kill.
        boss->Hit(10.0f);
        Step(Frames(0.1f) + 1);
        EXPECT_EQ(events, r.atDeath);
        EXPECT_EQ(manager->NumMonsters(), 0);
        // A boss playing its animation has left the list of monsters but is held in the list of
        // dying ones until the clip is done.
        EXPECT_EQ(manager->NumMonstersDying(), r.dieLength > 0.0f ? 1 : 0);
        if (r.dieLength > 0.0f) {
            EXPECT_EQ(boss->MonsterState(), Monster::ANIM_DIE);
            EXPECT_FALSE(boss->_GOMonster->activeSelf());
            EXPECT_FALSE(boss->HealthBar()->gameObject()->activeSelf());
            // Stops a few frames short of the clip's end; the eight steps below carry it past the
            // end.
            Step(Frames(r.dieLength) - 5);
            EXPECT_EQ(events, r.atDeath) << "nothing more while the animation plays";
        }
        Step(8);
        EXPECT_EQ(events, r.later);
        EXPECT_EQ(manager->NumMonstersDying(), 0);
        EXPECT_FALSE(object) << "a dead boss is destroyed";
    }
}

TEST_F(MonsterBossTest, LeavingThroughTheHoleIsGoneForTheMusicButNoKill) {
    engine::LogCapture cap;
    // With a game status in the world a kill would be reported, so the absence of "kill reported"
    // below means that leaving does not count as one.
    world.CreateGameObject("GameStatus")->AddComponent<GameStatus>();
    MonsterBoss* boss = MakeBoss(10.0f);
    const engine::Handle<engine::GameObject> object(boss->gameObject());
    // The path ends at 1, so from 0.999 the boss arrives almost at once.
    boss->SetSplinePos(0.999f);
    Step(Frames(Monster::_TIME_LEAVE_STAGE) + 3);
    EXPECT_EQ(events, (std::vector<std::string>{"created", "reached end", "gone"}));
    EXPECT_FALSE(object);
}
