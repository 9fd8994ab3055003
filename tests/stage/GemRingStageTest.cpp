#include "engine/physics/Collider.h"
#include "stage/EconomyFixture.h"

using namespace econ_test;

namespace {

// A stage with one path running past the gem ring, one monster template and the ring.
class GemRingStageTest : public EconomyTest {
protected:
    void SetUp() override {
        BuildStage();
        path = MakePath({engine::Vector3(-4, 0, 1), kRingPos + engine::Vector3(0.2f, 0, 0), engine::Vector3(4, 0, -3)});
    }
    RNS* path = nullptr;
};

TEST_F(GemRingStageTest, ACarrierCostsALifeAtThePathEndAndAKilledCarriersGemIsTappedBack) {
    const int lives = status->CurrentLife();
    ASSERT_EQ(lives, 10);

    // The first monster walks past the ring, takes a gem and carries it to the path's end.
    Monster* runner = MakeMonster(path, 0.0f, 2.0f);
    Gem* first = SlotGem(0);
    ASSERT_TRUE(StepUntilTrue([&] { return runner->NumHoldingGems() == 1; }, 5 * 60));
    EXPECT_TRUE(ring->_SfxGemsTaken[0]->isPlaying()) << "the first gem's sound";
    EXPECT_EQ(ring->NumGemsInThePool(), 9);
    StepSeconds(0.6f);
    EXPECT_EQ(first->GemState(), Gem::TAKEN);
    ASSERT_TRUE(StepUntilTrue([&] { return status->CurrentLife() < lives; }, 10 * 60));
    EXPECT_EQ(status->CurrentLife(), lives - 1);
    engine::Handle<engine::GameObject> firstObject(first->gameObject());
    StepSeconds(1.0f);
    EXPECT_FALSE(firstObject) << "the carried gem left with its monster";
    EXPECT_EQ(ring->NumGemsInThePool(), 9);

    // The second monster takes the next gem and is killed on its way; the gem drops and a tap
    // sends it home.
    Monster* victim = MakeMonster(path, 0.0f, 2.0f);
    Gem* second = SlotGem(1);
    ASSERT_TRUE(StepUntilTrue([&] { return victim->NumHoldingGems() == 1; }, 5 * 60));
    EXPECT_TRUE(ring->_SfxGemsTaken[1]->isPlaying());
    ASSERT_TRUE(StepUntilTrue([&] { return victim->Position().x > 2.0f; }, 5 * 60));
    victim->Hit(1000.0f);
    ASSERT_TRUE(StepUntilTrue([&] { return second->GemState() == Gem::FREE; }, 60));
    EXPECT_EQ(status->CurrentLife(), lives - 1);
    const engine::Collider* collider = second->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->gameObject()->layer(), Gem::kTapLayer);

    second->gameObject()->SendMessage("EvMouseLBClick", second->transform()->position());
    EXPECT_EQ(second->GemState(), Gem::FLY_TO_POOL);
    StepSeconds(1.1f);
    EXPECT_EQ(second->GemState(), Gem::IN_THE_POOL);
    EXPECT_EQ(ring->Slot(1).COGem(), second);
    EXPECT_EQ(ring->NumGemsInThePool(), 9) << "the gem carried off stays lost until a restart";

    ring->Restart();
    EXPECT_EQ(ring->NumGemsInThePool(), 10);
}

} // namespace
