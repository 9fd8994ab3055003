// The first stage with the shipped towers: lost when nobody builds, won by a player who builds a
// sensible set of towers from the coins the kills bring and upgrades them.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/towers/RealStage.h"

using realstage::Player;
using realstage::RealStage;

namespace {

// Near the roads: the north-west road's bend, between the two western roads, the north road above
// the ring, the exit below the ring, then the rest.
const Player kSensible{{{1, "Tower Red"},
                        {2, "Tower Blue"},
                        {5, "Tower Red"},
                        {6, "Tower RedBlue"},
                        {0, "Tower Blue"},
                        {4, "Tower Red"},
                        {3, "Tower Blue"},
                        {7, "Tower RedBlue"}}};

void Report(const char* who, uint32_t seed, const RealStage& s) {
    const GameStatus* status = GameStatus::instance.Get();
    std::printf("%s seed %u: lives %d, money %.0f, killed %d, towers %zu, upgrades %d, taps %d, frames %ld\n", who,
                seed, status ? status->CurrentLife() : -1, status ? status->CurrentMoney() : 0.0,
                status ? status->MonstersKilled() : 0, s.built.size(), s.upgrades, s.taps, s.frames);
}

} // namespace

TEST(Stage11BalanceTest, LostWhenIdleWonWithSensiblePlay) {
    for (uint32_t seed : {1u, 7u, 23u}) {
        {
            RealStage idle(seed);
            ASSERT_TRUE(idle.loaded) << idle.loadError;
            ASSERT_TRUE(idle.PlayToTheEnd(Player{}));
            Report("idle", seed, idle);
            EXPECT_EQ(GameStatus::instance->CurrentLife(), 0)
                << "seed " << seed << ": nobody builds, the stage is lost";
        }
        {
            RealStage played(seed);
            ASSERT_TRUE(played.loaded) << played.loadError;
            ASSERT_TRUE(played.PlayToTheEnd(kSensible));
            Report("sensible", seed, played);
            EXPECT_GT(GameStatus::instance->CurrentLife(), 0) << "seed " << seed << ": sensible play wins";
            EXPECT_GE(played.built.size(), 4u) << "the coins pay for several towers";
        }
    }
}
