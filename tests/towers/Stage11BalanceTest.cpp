// The first stage's curve, played by scripted players over a few seeds: lost when nobody builds,
// won (not perfect) by a newcomer's sensible plan, won with all ten gems by the clever plan. Each
// run is the same for its seed.
#include <gtest/gtest.h>

#include <cstdio>

#include "debug/Stage11Plans.h"
#include "monsters/WaveManager.h"
#include "tests/towers/RealStage.h"

using realstage::Player;
using realstage::RealStage;

namespace {

constexpr uint32_t kSeeds[] = {1u, 7u, 23u};

// The -1 defaults mark a run that gave no result: they fail the checks on lives, where a default
// of 0 would pass for a lost stage. Equality compares every field, money included, with no
// tolerance.
struct Outcome {
    int lives = -1;
    int wavesEmitted = -1;
    int waves = -1;
    float money = 0.0f;
    int killed = 0;
    size_t towers = 0;
    bool operator==(const Outcome&) const = default;
};

// Plays one plan on a stage of its own and copies the figures out before the stage is destroyed on
// return. The checks are the non-fatal kind because GoogleTest's ASSERT macros cannot be used in a
// function that returns a value.
Outcome Play(uint32_t seed, const Player& plan, const char* who) {
    RealStage s(seed);
    EXPECT_TRUE(s.loaded) << s.loadError;
    if (!s.loaded) return {};
    EXPECT_TRUE(s.PlayToTheEnd(plan)) << who << " seed " << seed << ": the stage ends";
    const GameStatus* status = GameStatus::instance.Get();
    const WaveManager* waves = WaveManager::instance.Get();
    if (!status || !waves) return {};
    const Outcome o{status->CurrentLife(),  waves->CurrWaveIndex(),   waves->NumWaves(),
                    status->CurrentMoney(), status->MonstersKilled(), s.player->Built().size()};
    std::printf(
        "%s seed %u: lives %d, waves %d/%d, money %.0f, killed %d, towers %zu, upgrades %d, taps %d, "
        "game time %.1f s\n",
        who, seed, o.lives, o.wavesEmitted, o.waves, o.money, o.killed, o.towers, s.player->Upgrades(),
        s.player->Taps(), static_cast<double>(s.frames) / 60.0);
    return o;
}

} // namespace

TEST(Stage11BalanceTest, IdleLosesBeforeTheLastWave) {
    for (uint32_t seed : kSeeds) {
        // A default plan has no steps, so the player builds nothing.
        const Outcome o = Play(seed, Player{}, "idle");
        EXPECT_EQ(o.lives, 0) << "seed " << seed << ": nobody builds, the stage is lost";
        EXPECT_GE(o.waves, 10) << "a stage of ten waves or more";
        EXPECT_LT(o.wavesEmitted, o.waves) << "seed " << seed << ": lost before the last wave came";
    }
}

TEST(Stage11BalanceTest, SensiblePlanWinsButNotPerfect) {
    for (uint32_t seed : kSeeds) {
        const Outcome o = Play(seed, stage11::SensiblePlan(), "sensible");
        EXPECT_GT(o.lives, 0) << "seed " << seed << ": sensible play wins";
        // Together with the check above, this accepts 1 to 9 lives; 10 would mean that no gem was
        // lost.
        EXPECT_LT(o.lives, 10) << "seed " << seed << ": but loses gems on the way";
        EXPECT_EQ(o.wavesEmitted, o.waves) << "seed " << seed;
        // Built towers are compared with the plan's step count, so a step the player could not
        // carry out fails the test even when the stage is won.
        EXPECT_EQ(o.towers, stage11::SensiblePlan().steps.size()) << "the coins pay for every tower of the plan";
    }
}

TEST(Stage11BalanceTest, PerfectPlanKeepsEveryGem) {
    for (uint32_t seed : kSeeds) {
        const Outcome o = Play(seed, stage11::PerfectPlan(), "perfect");
        EXPECT_EQ(o.lives, 10) << "seed " << seed << ": every gem kept";
        EXPECT_EQ(o.wavesEmitted, o.waves) << "seed " << seed;
    }
}

TEST(Stage11BalanceTest, ARunIsTheSameForItsSeed) {
    // The two plays never overlap: each call ends its own stage before the other begins. The
    // differing labels reach only the printed line, not the compared outcome.
    EXPECT_EQ(Play(7, stage11::SensiblePlan(), "sensible"), Play(7, stage11::SensiblePlan(), "sensible again"));
}
