// The power-up item: its throw and hops, its loss, and the catch by a tap.
#include "PowerUpsFixture.h"

#include "effects/ScaleObjToZero.h"
#include "engine/physics/Collider.h"

using namespace powerups_test;
using engine::Vector3;

namespace {

TEST(PowerUpStageMath, ThrowGoesSidewaysOfThePathOnTheDrawnSide) {
    const Vector3 d(1.0f, 0.0f, 2.0f);
    struct Row {
        float side, dist, turn;
        Vector3 expected;
    };
    const float n = std::sqrt(5.0f);
    const Row rows[] = {
        {0.5f, 1.0f, 0.0f, Vector3(-2.0f / n, 0.0f, 1.0f / n)}, // exactly 0.5 takes (-d.z, 0, d.x)
        {0.49f, 1.0f, 0.0f, Vector3(2.0f / n, 0.0f, -1.0f / n)},
        {1.0f, 0.4f, 0.0f, Vector3(-2.0f / n, 0.0f, 1.0f / n) * 0.4f},
        {0.0f, 1.0f, 90.0f, Vector3(-1.0f / n, 0.0f, -2.0f / n)}, // turned a quarter about +y
    };
    for (const Row& r : rows) {
        const Vector3 v = PowerUpStage::ThrowDisplacement(d, r.side, r.dist, r.turn);
        EXPECT_TRUE(Near(v, r.expected)) << r.side << " " << r.turn << ": " << v.x << " " << v.z;
        EXPECT_EQ(v.y, 0.0f);
    }
    // A hop draw of exactly 0.5 hops down-left, anything above down-right.
    EXPECT_TRUE(Near(PowerUpStage::HopDirection(0.5f), Vector3(-1, 0, -1).normalized()));
    EXPECT_TRUE(Near(PowerUpStage::HopDirection(0.51f), Vector3(1, 0, -1).normalized()));
    // A zero direction throws nowhere rather than to NaN.
    EXPECT_TRUE(Near(PowerUpStage::ThrowDisplacement(Vector3::Zero(), 0.7f, 0.3f, 20.0f), Vector3::Zero()));
}

class PowerUpStageTest : public PowerUpsTest {};

TEST_F(PowerUpStageTest, ThrowLandsThenHopsDownTheScreenAndTheKindIsSetAfterCreation) {
    const Vector3 start(0.0f, 0.0f, 2.0f);
    PowerUpStage* item = MakeItem("PUItemTornado", start);
    const Vector3 throwVec = item->FlightDisplacement();
    EXPECT_GE(throwVec.magnitude(), item->MinThrowDist - kEps);
    EXPECT_LE(throwVec.magnitude(), item->MaxThrowDist + kEps);
    Step();
    // The creation event comes before the subclass sets its kind.
    ASSERT_EQ(events.lines, std::vector<std::string>{"created 0"});
    EXPECT_EQ(item->PowerUpType(), PowerUpStage::TORNADO);
    EXPECT_EQ(sound->Count(SoundManager::STAGE_POWERUP_DROP), 1);
    EXPECT_EQ(item->PowerUpState(), PowerUpStage::STATE_FADE_IN);

    // Half way through the throw the arc is at its top: the amplitude along +z.
    Step(Frames(0.5f) - 1);
    EXPECT_TRUE(Near(item->Position(), start + throwVec * 0.5f + Vector3(0, 0, item->FlyAmplitude), 0.05f));
    // The picture floats 0.4 above the ground position.
    EXPECT_NEAR(item->transform()->position().y - item->Position().y, 0.4f, kEps);

    StepUntil([&] { return item->PowerUpState() == PowerUpStage::STATE_ACTIVE; }, Frames(1.0f));
    const Vector3 landed = item->Position();
    EXPECT_TRUE(Near(landed, start + throwVec));
    // One hop later it is one FallDist lower, to the left or the right.
    StepSeconds(item->FlyTime);
    const Vector3 hop = item->Position() - landed;
    EXPECT_NEAR(hop.z, -item->FallDist / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(std::fabs(hop.x), item->FallDist / std::sqrt(2.0f), 1e-3f);
    EXPECT_EQ(item->PowerUpState(), PowerUpStage::STATE_ACTIVE);
}

TEST_F(PowerUpStageTest, AnItemLandingBelowTheBottomEdgeIsLostAtItsFirstActiveStep) {
    // No throw direction: the item lands where it was made, below the screen's bottom edge (-5),
    // low enough that the first step of its hop's arc (2 x sin(pi / 60) up) keeps it below.
    PowerUpStage* item = MakeItem("PUItemMeteorShower", Vector3(0.0f, 0.0f, -5.2f), Vector3::Zero());
    Step();
    ASSERT_TRUE(StepUntil([&] { return item->PowerUpState() != PowerUpStage::STATE_FADE_IN; }, Frames(1.5f)));
    EXPECT_EQ(item->PowerUpState(), PowerUpStage::STATE_ACTIVE) << "landing is not yet the test";
    Step();
    ASSERT_EQ(item->PowerUpState(), PowerUpStage::STATE_FADE_OUT);
    EXPECT_EQ(events.Count("lost " + std::to_string(PowerUpStage::METEOR_SHOWER)), 1) << "lost with its real kind";
    Step();
    EXPECT_EQ(item->GetComponent<engine::Collider>(), nullptr) << "a lost item cannot be tapped";
    // It shrinks where it lies and is hidden; a tap now changes nothing and nothing reaches the
    // manager.
    item->EvMouseLBClick();
    const Vector3 at = item->Position();
    ASSERT_TRUE(StepUntil([&] { return !item->CanUpdate(); }, Frames(1.0f)));
    EXPECT_TRUE(Near(item->Position(), at, 0.01f));
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_EQ(events.Count("catched " + std::to_string(PowerUpStage::METEOR_SHOWER)), 0);
    for (FakeSlot* s : slots) EXPECT_EQ(s->ActivePowerUp(), nullptr);
}

TEST_F(PowerUpStageTest, ItemsLeaveTheCoinMaskOrTheBottomEdgeByHopping) {
    // Hopping 0.035 down per second from z = -4.8, the item passes z = -5 within ten seconds and
    // is lost then, never earlier than its landing.
    PowerUpStage* item = MakeItem("PUItemTornado", Vector3(-3.0f, 0.0f, -4.5f));
    Step();
    ASSERT_TRUE(StepUntil([&] { return item->PowerUpState() == PowerUpStage::STATE_FADE_OUT; }, Frames(40.0f)));
    EXPECT_LT(item->Position().z, -5.0f);
    EXPECT_GT(item->Position().z, -5.0f - item->FallDist);
}

TEST_F(PowerUpStageTest, ATapSendsTheItemToTheRingWhereItIsHandedToTheFirstSlot) {
    PowerUpStage* item = MakeItem("PUItemStormCloud", Vector3(-2.0f, 0.0f, 1.0f));
    Step(Frames(0.2f));
    ASSERT_EQ(item->PowerUpState(), PowerUpStage::STATE_FADE_IN) << "still in its throw";
    item->EvMouseLBClick();
    item->EvMouseLBClick(); // a second tap while flying changes nothing
    EXPECT_EQ(sound->Count(SoundManager::POWERUP_TAKE), 1);
    EXPECT_EQ(item->PowerUpState(), PowerUpStage::STATE_FADE_OUT_TO_POOL);
    Step();
    EXPECT_EQ(item->GetComponent<engine::Collider>(), nullptr);

    // The flight takes the shrink's 0.5 s and ends at the ring.
    const auto* shrink = item->GetComponentInChildren<ScaleObjToZero>(true);
    ASSERT_TRUE(shrink);
    ASSERT_TRUE(StepUntil([&] { return !item->CanUpdate(); }, Frames(1.0f)));
    // The shrink steps before the item in each frame, so the flight ends one step short.
    EXPECT_TRUE(Near(item->Position(), kRingPos, 0.25f)) << item->Position().x << " " << item->Position().z;
    EXPECT_FALSE(item->gameObject()->activeSelf()) << "hidden, not destroyed";
    EXPECT_FALSE(item->gameObject()->IsDestroying());
    EXPECT_EQ(slots[0]->ActivePowerUp(), item);
    EXPECT_EQ(events.Count("catched " + std::to_string(PowerUpStage::STORM_CLOUD)), 1);
    EXPECT_EQ(item->transform()->parent(), itemsParent->transform()) << "the restart's holder keeps it";
}

TEST_F(PowerUpStageTest, AnItemFlyingToTheRingWaitsOutAPauseAndIsHandedOverWhenPlayResumes) {
    PowerUpStage* item = MakeItem("PUItemTornado", Vector3(-2.0f, 0.0f, 1.0f));
    Step(Frames(1.5f));
    item->EvMouseLBClick();
    Step(Frames(0.1f));
    level->SetStageState(Level::PAUSE);
    const Vector3 stopped = item->Position();
    Step(Frames(1.0f));
    // It stood still while its shrink ran out by itself; nothing was handed over yet.
    EXPECT_TRUE(Near(item->Position(), stopped));
    EXPECT_TRUE(item->CanUpdate());
    EXPECT_EQ(slots[0]->ActivePowerUp(), nullptr);
    level->SetStageState(Level::MODE_NORMAL);
    Step();
    EXPECT_EQ(slots[0]->ActivePowerUp(), item);
    EXPECT_TRUE(Near(item->Position(), stopped));
}

TEST_F(PowerUpStageTest, AnItemWithoutShrinkTimeIsHandedOverAtOnceFromWhereItLies) {
    PowerUpStage* item = MakeItem("PUItemNoShrinkTime", Vector3(-2.0f, 0.0f, 1.0f));
    Step(Frames(1.5f));
    const Vector3 at = item->Position();
    item->EvMouseLBClick();
    Step(2);
    EXPECT_EQ(slots[0]->ActivePowerUp(), item);
    EXPECT_TRUE(Near(item->Position(), at)) << item->Position().x << " " << item->Position().z;
}

} // namespace
