/*
 * Follows coins through their whole life on the stage: made by the manager, thrown or dropped in,
 * lying, blinking, then lost or tapped, pooled, made again, and stored and loaded. Each test
 * starts on a stage built by SetUp(), moves time on with Step() or StepSeconds(), and compares
 * coin state, money, sounds and event counts. A coin goes from STATE_FADE_IN or STATE_FALL_DOWN to
 * STATE_ACTIVE, STATE_BLINK and STATE_FADE_OUT, while a tap sends it to STATE_FADE_OUT_TO_POOL. A
 * new coin starts only with the next step, so its money and direction are set between its making
 * and that step.
 */
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "stage/EconomyFixture.h"

using namespace econ_test;

namespace {

class CoinTest : public EconomyTest {
protected:
    void SetUp() override { BuildStage(); }

    // One coin of the value thrown from the point along the path direction, before it starts.
    Coin* Throw(const engine::Vector3& pos, const engine::Vector3& dir, float money) {
        // CreateCoin() already announces the coin, so listeners see it before the money and
        // direction are set here. Its drop sound also waits for the next step.
        engine::GameObject* go = coins->CreateCoin(pos);
        Coin* coin = go->GetComponent<Coin>();
        coin->SetMoney(money);
        coin->SetSplineDir(dir);
        return coin;
    }

    // Steps until the coin reaches the state; false after maxFrames.
    bool StepUntilState(const Coin* coin, Coin::ECoinState state, int maxFrames) {
        // The state is checked before each step, so a coin already there costs no frame; the check
        // after the loop catches a state reached by the very last step.
        for (int i = 0; i < maxFrames; ++i) {
            if (coin->CoinState() == state) return true;
            Step();
        }
        return coin->CoinState() == state;
    }

    int lost = 0;
    int pressed = 0;
    void EvLost(Coin*) { ++lost; }
    void EvPressed(Coin*) { ++pressed; }
    // Both counters stay 0 until this is called, so it comes before the coins whose events are to
    // be counted.
    void Listen() {
        Coin::EventCoinLost += engine::Callback<Coin*>::Bind(&lost, [this](Coin* c) { EvLost(c); });
        Coin::EventCoinPressed += engine::Callback<Coin*>::Bind(&pressed, [this](Coin* c) { EvPressed(c); });
    }
};

TEST_F(CoinTest, SplitsAValueIntoTheLargestCoinsThatLeaveOneUnitToTheSmallerOnes) {
    struct Row {
        float value;
        int n500, n100, n10;
        float placed;
    };
    // In these rows each size above 10 is used once less than it fits, but not below zero, and the
    // 10s take the rest. For 1200, 500 fits twice, so one is used and 700 is left; 100 fits seven
    // times, so six are used; the last 100 becomes ten 10s.
    const Row rows[] = {{95, 0, 0, 9, 90},      {150, 0, 0, 15, 150},   {250, 0, 1, 15, 250}, {999, 0, 8, 19, 990},
                        {1000, 1, 4, 10, 1000}, {1200, 1, 6, 10, 1200}, {9, 0, 0, 0, 0},      {0, 0, 0, 0, 0}};
    // Every coin is announced as it is made, before its money is set.
    int created = 0;
    // Summed over all rows and not set back, unlike the count, so a single coin announced with its
    // money already set would show at the end.
    float moneySeen = 0.0f;
    CoinsManager::EventCoinCreated +=
        engine::Callback<engine::GameObject*>::Bind(&created, [&](engine::GameObject* go) {
            ++created;
            moneySeen += go->GetComponent<Coin>()->Money();
        });
    for (const Row& r : rows) {
        // The restart and one step clear away the coins of the row before. The count is set to
        // zero only after that, so it holds this row's coins alone.
        coins->RestartStage();
        Step();
        created = 0;
        const float placed = coins->CreateCoins(engine::Vector3(0, 0, 1), engine::Vector3(0, 0, 1), r.value);
        int n[3] = {0, 0, 0};
        for (const Coin* c : LiveCoins()) {
            if (c->Money() == 500.0f) ++n[0];
            else if (c->Money() == 100.0f) ++n[1];
            else if (c->Money() == 10.0f) ++n[2];
            else ADD_FAILURE() << "a coin of " << c->Money();
        }
        EXPECT_EQ(n[0], r.n500) << r.value;
        EXPECT_EQ(n[1], r.n100) << r.value;
        EXPECT_EQ(n[2], r.n10) << r.value;
        // The return value is what was really laid out, and a rest below 10 is dropped: 95 gives
        // 90, and 9 gives no coin and 0.
        EXPECT_FLOAT_EQ(placed, r.placed) << r.value;
        EXPECT_EQ(created, r.n500 + r.n100 + r.n10) << r.value;
    }
    EXPECT_FLOAT_EQ(moneySeen, 0.0f);
}

TEST_F(CoinTest, ALonelyCoinLandsBlinksForItsLastFiveSecondsAndIsLostOnce) {
    Listen();
    // Thrown below depth 0 the coin goes to the side that does not point down the screen.
    Coin* coin = Throw(engine::Vector3(1, 0, -1), engine::Vector3(1, 0, 0), 10);
    Step();
    EXPECT_EQ(sound->Count(SoundManager::STAGE_COIN_DROP), 1);
    EXPECT_FLOAT_EQ(coin->RemainingTime(), 10.0f) << "no count-down while flying";

    ASSERT_TRUE(StepUntilState(coin, Coin::STATE_ACTIVE, 70));
    const engine::Vector3 landed = coin->Position();
    // The bound is -1 + 0.25 * cos 45°, about -0.823, so the coin must have moved up from its
    // start at z = -1.
    EXPECT_GE(landed.z, -1.0f + 0.25f * std::cos(engine::Mathf::PI / 4) - kEps) << "thrown up the screen";
    EXPECT_FLOAT_EQ(coin->CoinScale(), 1.0f);

    // The count-down starts at 10 on landing and the blink at 5, so about five seconds pass here;
    // the sixth is slack.
    ASSERT_TRUE(StepUntilState(coin, Coin::STATE_BLINK, 6 * 60));
    EXPECT_LE(coin->RemainingTime(), 5.0f);
    // The blink begins in the first frames at or under five seconds, so the time left may be short
    // of 5 by less than two frames.
    EXPECT_GT(coin->RemainingTime(), 5.0f - 2 * kFrame);
    EXPECT_EQ(coin->Position(), landed) << "no hop with the default hop length";

    // The blink: shown for 0.5 s, hidden for 1 s, shown again.
    const engine::MeshRenderer* renderer = coin->GetComponent<engine::MeshRenderer>();
    // The three samples fall at 0.25, 0.75 and 1.75 s, well inside the shown, hidden and shown
    // spans, so a frame more or less does not change the result.
    StepSeconds(0.25f);
    EXPECT_TRUE(renderer->enabled());
    StepSeconds(0.5f);
    EXPECT_FALSE(renderer->enabled());
    StepSeconds(1.0f);
    EXPECT_TRUE(renderer->enabled());

    EXPECT_EQ(lost, 0);
    ASSERT_TRUE(StepUntilState(coin, Coin::STATE_FADE_OUT, 5 * 60));
    EXPECT_EQ(lost, 1);
    EXPECT_LE(coin->RemainingTime(), 0.0f);
    EXPECT_FALSE(coin->GetComponent<engine::Collider>()->enabled()) << "no more taps reach it";
    // Calling the handler directly goes round the disabled collider, so this shows that the coin's
    // own state refuses the tap as well.
    coin->EvMouseLBClick();
    EXPECT_EQ(pressed, 0) << "a lost coin cannot be tapped";
    StepSeconds(1.1f);
    EXPECT_TRUE(LiveCoins().empty()) << "shrunk away, into the pool";
    EXPECT_EQ(coins->NumPooledCoins(), 1);
    // The loss was announced when the fade-out began; going into the pool must not announce it
    // again.
    EXPECT_EQ(lost, 1);
}

TEST_F(CoinTest, ACoinLostOffTheMaskIsLostOnceEvenWhenTheBonusStageEnds) {
    Listen();
    engine::GameObject* mask = world.CreateGameObject("Mask");
    mask->SetLayer(Level::kCoinMaskLayer);
    mask->transform()->SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    mask->transform()->SetLocalScale(engine::Vector3(10, 10, 10));
    mask->AddComponent<engine::MeshCollider>()->SetSharedMesh(engine::Mesh::Quad());
    // Left half clear, right half solid.
    level->MaskForCoins = engine::Texture::FromPixels(
        "CoinMask", 2, 1, {engine::Color32(0, 0, 0, 0), engine::Color32(255, 255, 255, 255)});

    // At x = -3 the coin lands over the clear pixel, at x = 3 over the solid one; apart from that
    // the two throws are alike.
    Coin* outside = Throw(engine::Vector3(-3, 0, -1), engine::Vector3(1, 0, 0), 10);
    Coin* inside = Throw(engine::Vector3(3, 0, -1), engine::Vector3(1, 0, 0), 10);
    // Long enough for both coins to land, yet too short for the one off the mask to have shrunk
    // away, so its state can still be read.
    StepSeconds(1.2f);
    EXPECT_EQ(outside->CoinState(), Coin::STATE_FADE_OUT);
    EXPECT_GT(outside->RemainingTime(), 0.0f) << "the mask keeps the time";
    EXPECT_EQ(inside->CoinState(), Coin::STATE_ACTIVE);
    EXPECT_EQ(lost, 1);

    // The coin off the mask is still fading out and was counted already, so the count goes from 1
    // to 2 and not to 3.
    coins->EvEndBonusStage();
    EXPECT_EQ(lost, 2) << "only the coin still lying is lost now";
    EXPECT_EQ(inside->CoinState(), Coin::STATE_FADE_OUT);
    outside->EvMouseLBClick();
    EXPECT_EQ(pressed, 0);
    // Time for both fade-outs to run to their end, which must bring no further loss event.
    StepSeconds(1.5f);
    EXPECT_EQ(lost, 2);
}

TEST_F(CoinTest, ATapBanksTheMoneyOnceAndFliesTheCoinToTheRingWhileItShrinks) {
    Listen();
    struct Row {
        float tapAfter; // seconds after the coin was thrown
        float flight;   // how long the coin then flies to the ring
    };
    // At 2 s the coin lies at full size and flies for 1 s. At 0.5 s it is still growing, and the
    // flight takes only 0.5 s.
    for (const Row& r : {Row{2.0f, 1.0f}, Row{0.5f, 0.5f}}) {
        // The subscription made by Listen() goes on through both rows, so the count starts again
        // for each.
        pressed = 0;
        Coin* coin = Throw(engine::Vector3(1, 0, -1), engine::Vector3(1, 0, 0), 100);
        StepSeconds(r.tapAfter);
        const float money = status->CurrentMoney();
        const float scale = coin->CoinScale();
        coin->EvMouseLBClick();
        // The second tap meets a coin that is already on its way to the ring and must neither
        // announce nor pay again.
        coin->EvMouseLBClick();
        EXPECT_EQ(pressed, 1) << r.tapAfter;
        EXPECT_FLOAT_EQ(status->CurrentMoney(), money + 100.0f) << r.tapAfter;
        EXPECT_EQ(coin->CoinState(), Coin::STATE_FADE_OUT_TO_POOL);
        EXPECT_FLOAT_EQ(coin->RemainingTime(), 0.0f);

        const engine::Vector3 start = coin->Position();
        Step();
        EXPECT_LT(coin->CoinScale(), scale) << "shrinks from its current size";
        // With the step above, this stops two frames before the flight ends; the four frames
        // further down then carry it safely past the end.
        StepSeconds(r.flight - 3 * kFrame);
        ASSERT_FALSE(LiveCoins().empty()) << r.tapAfter;
        // A straight line to the ring, nearly done.
        const engine::Vector3 way = kRingPos - start;
        const engine::Vector3 done = coin->Position() - start;
        // The whole way is scaled to the length flown so far. What is left between the two vectors
        // is how far the coin has strayed from the straight line.
        EXPECT_LT(engine::Vector3::Distance(done, way * (done.magnitude() / way.magnitude())), 1e-3f);
        EXPECT_GT(done.magnitude(), way.magnitude() * 0.85f) << r.tapAfter;
        StepSeconds(4 * kFrame);
        EXPECT_TRUE(LiveCoins().empty()) << r.tapAfter;
    }
    EXPECT_EQ(sound->Count(SoundManager::STAGE_COIN_TAKE), 2);
}

TEST_F(CoinTest, ACoinThatShrankAwayIsMadeAgainFromThePoolAsANewCoin) {
    Listen();
    Coin* first = Throw(engine::Vector3(1, 0, -1), engine::Vector3(1, 0, 0), 100);
    StepSeconds(1.5f);
    // Counted while the coin is on the logic clock: pooling it gives one less, and two coins
    // running later give one more than this.
    const size_t updates = LogicManager::EventLogicUpdate.Count();
    const size_t draws = LogicManager::EventLogicDraw.Count();
    // Gives the first life a time other than the template's 10, so that a value carried over into
    // the next life would be seen.
    first->SetActiveTime(3.0f);
    first->EvMouseLBClick();
    // The pool hands out the same object again, so its address alone cannot tell the lives apart.
    // The handles must go null even though the pointer first still matches the new coin.
    const engine::Handle<Coin> oldCoin(first);
    const engine::Handle<engine::GameObject> oldObject(first->gameObject());
    StepSeconds(2.0f);
    ASSERT_TRUE(LiveCoins().empty());
    ASSERT_EQ(coins->NumPooledCoins(), 1);
    EXPECT_EQ(LogicManager::EventLogicUpdate.Count(), updates - 1) << "a pooled coin leaves the logic clock";
    EXPECT_EQ(LogicManager::EventLogicDraw.Count(), draws - 1);
    const int drops = sound->Count(SoundManager::STAGE_COIN_DROP);

    Throw(engine::Vector3(-1, 0, -1), engine::Vector3(1, 0, 0), 10);
    Throw(engine::Vector3(2, 0, -1), engine::Vector3(1, 0, 0), 10); // none pooled: a new one
    // Both coins are live at once, but neither has started, so the sound count below is still
    // unchanged.
    ASSERT_EQ(LiveCoins().size(), 2u);
    Coin* again = LiveCoins()[0];
    EXPECT_EQ(again, first) << "the pooled coin is made again first";
    EXPECT_EQ(coins->NumPooledCoins(), 0);
    // Handles from its last life read null, as for a destroyed coin.
    EXPECT_EQ(oldCoin.Get(), nullptr);
    EXPECT_EQ(oldObject.Get(), nullptr);
    // The template's values, its collider and renderer back, at the new place, not yet started.
    EXPECT_FLOAT_EQ(again->RemainingTime(), 10.0f);
    EXPECT_FLOAT_EQ(again->Money(), 10.0f);
    EXPECT_EQ(again->CoinState(), Coin::STATE_FADE_IN);
    EXPECT_FLOAT_EQ(again->CoinScale(), 0.0f);
    EXPECT_EQ(again->Position(), engine::Vector3(-1, 0, -1));
    EXPECT_TRUE(again->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(again->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(again->transform()->parent(), coinsParent->transform());
    EXPECT_EQ(sound->Count(SoundManager::STAGE_COIN_DROP), drops);

    // Both start in the next frame, in the order they were made, and then fly and land.
    Step();
    EXPECT_EQ(LogicManager::EventLogicUpdate.Count(), updates + 1) << "both coins listed again";
    EXPECT_EQ(LogicManager::EventLogicDraw.Count(), draws + 1);
    EXPECT_EQ(sound->Count(SoundManager::STAGE_COIN_DROP), drops + 2);
    EXPECT_GT(again->CoinScale(), 0.0f);
    StepSeconds(1.5f);
    EXPECT_EQ(again->CoinState(), Coin::STATE_ACTIVE);
    EXPECT_EQ(LiveCoins()[1]->CoinState(), Coin::STATE_ACTIVE);
    const float money = status->CurrentMoney();
    // The reused coin must pay the 10 of its new life and not the 100 of its first.
    again->EvMouseLBClick();
    EXPECT_FLOAT_EQ(status->CurrentMoney(), money + 10.0f);
}

TEST_F(CoinTest, ResetFromGivesEveryDesignerFieldThePrototypesValueAndKeepsItsOwnRenderer) {
    // Two unwoken coins; the prototype's every number moved off its default through the field
    // table, so that a field added later is covered too.
    engine::GameObject* protoObject = world.CreateGameObject("Proto");
    // Kept inactive before the component is added, so that the coin does not wake and change its
    // fields.
    protoObject->SetActive(false);
    Coin* proto = protoObject->AddComponent<Coin>();
    engine::GameObject* coinObject = world.CreateGameObject("Pooled");
    coinObject->SetActive(false);
    Coin* coin = coinObject->AddComponent<Coin>();
    engine::MeshRenderer* own = coinObject->AddComponent<engine::MeshRenderer>();
    // Set by hand, since a coin that has not woken cannot be relied on to have found its renderer.
    coin->_MeshRenderer = own;
    const engine::FieldTable& fields = proto->type().fields;
    int moved = 0;
    for (const engine::FieldInfo& f : fields.fields()) {
        nlohmann::json value = f.codec->Write(f.address(static_cast<engine::Component*>(proto)));
        if (!value.is_number()) continue;
        // The amount added grows by one with each field: 3, then 4, then 5. Fields with equal
        // defaults so end up different, and a value copied into the wrong one shows.
        value = value.get<double>() + 3.0 + moved;
        std::string error;
        ASSERT_TRUE(f.codec->Read(value, f.address(static_cast<engine::Component*>(proto)), nullptr, error)) << f.name;
        ++moved;
    }
    // Guards against a field table that yields few or no numbers, with which the comparison below
    // would pass without testing much.
    ASSERT_GT(moved, 10);

    coin->ResetFrom(*proto);
    for (const engine::FieldInfo& f : fields.fields()) {
        // References are left out because they need not match: the coin has to keep its own
        // renderer, checked below.
        if (f.refersToObject) continue;
        EXPECT_EQ(f.codec->Write(f.address(static_cast<engine::Component*>(coin))),
                  f.codec->Write(f.address(static_cast<engine::Component*>(proto))))
            << f.name;
    }
    EXPECT_EQ(coin->_MeshRenderer.Get(), own);
    // The time left is not taken from the prototype's own count-down but starts afresh at its
    // ActiveTime.
    EXPECT_FLOAT_EQ(coin->RemainingTime(), proto->ActiveTime);
}

TEST_F(CoinTest, CoinsStandStillInPauseAndTutorialAndARestartClearsCoinsAndItems) {
    Coin* coin = Throw(engine::Vector3(1, 0, -1), engine::Vector3(1, 0, 0), 10);
    // Half a second in, the coin is still growing, so any logic step let through in the states
    // below would change its scale.
    StepSeconds(0.5f);
    for (Level::EGameState state : {Level::PAUSE, Level::TUTORIAL, Level::FADE_IN}) {
        level->SetStageState(state);
        const engine::Vector3 pos = coin->Position();
        const float left = coin->RemainingTime();
        const float scale = coin->CoinScale();
        StepSeconds(2.0f);
        EXPECT_EQ(coin->Position(), pos) << state;
        EXPECT_FLOAT_EQ(coin->RemainingTime(), left) << state;
        EXPECT_FLOAT_EQ(coin->CoinScale(), scale) << state;
    }
    level->SetStageState(Level::MODE_NORMAL);
    // Together with the first half second this is enough to land and begin the count-down, which
    // shows that the coin resumes after the standstill.
    StepSeconds(1.0f);
    EXPECT_LT(coin->RemainingTime(), 10.0f);

    engine::GameObject* item = world.CreateGameObject("Item");
    coins->AddPowerUp(item);
    EXPECT_EQ(item->transform()->parent(), itemsParent->transform());
    coins->RestartStage();
    // The cleared coins and items are looked for only after a step, as in the other tests that
    // restart the stage.
    Step();
    EXPECT_TRUE(LiveCoins().empty());
    EXPECT_EQ(itemsParent->transform()->childCount(), 0);
}

TEST_F(CoinTest, AMoneyRainCoinFallsStraightInAtFullSizeThenHopsExactlyOnce) {
    engine::GameObject* go = coins->CreateCoin(engine::Vector3(1, 0, -1));
    Coin* coin = go->GetComponent<Coin>();
    coin->SetMoney(coins->_CoinValue);
    // The fall starts at the z of this bound and ends where the coin was made, at z = -1; the coin
    // keeps its x of 1.
    const engine::Vector3 top = level->LeftTopScreenBound();
    coin->SetFallingOutScreen(top);
    EXPECT_FLOAT_EQ(coin->CoinScale(), coin->_MaxScale);
    EXPECT_EQ(coin->CoinState(), Coin::STATE_FALL_DOWN);

    StepSeconds(0.5f);
    EXPECT_NEAR(coin->Position().x, 1.0f, kEps) << "straight down";
    // Half a second brings it half way: a top at z = 5 would put it at (5 - 1) / 2 = 2.
    EXPECT_NEAR(coin->Position().z, (top.z + -1.0f) * 0.5f, 0.05f);
    ASSERT_TRUE(StepUntilState(coin, Coin::STATE_ACTIVE, 40));
    const engine::Vector3 landed = coin->Position();
    EXPECT_NEAR(landed.z, -1.0f, kEps);

    // The hop: FallDist long, with the full arc height.
    float highest = landed.z;
    // Samples z over 70 frames, enough for the whole hop, because the arc rises up the screen and
    // the landing point alone would not show it.
    for (int i = 0; i < 70; ++i) {
        Step();
        highest = std::fmax(highest, coin->Position().z);
    }
    const engine::Vector3 after = coin->Position();
    EXPECT_NEAR(engine::Vector3::Distance(after, landed), coin->FallDist, 1e-3f);
    // The peak can fall between two frames, so the highest sample need only reach 95 percent of
    // the amplitude.
    EXPECT_GT(highest - landed.z, coin->FlyAmplitude * 0.95f);
    StepSeconds(1.5f);
    EXPECT_EQ(coin->Position(), after) << "no second hop";
}

TEST_F(CoinTest, ScaleInFollowsTheLogicStepTimeUnderFastForward) {
    Coin* coin = Throw(engine::Vector3(1, 0, -1), engine::Vector3(1, 0, 0), 10);
    LogicManager::SetSpeedUp(3);
    Step(); // the factor takes effect
    // Twelve steps at three times the speed are worth 36 plain frames, and the coin must still be
    // growing. With the factor applied twice they would be worth 108, and it would be at full
    // size.
    Step(12);
    EXPECT_LT(coin->CoinScale(), coin->_MaxScale) << "three times faster, not nine";
    // Now 22 fast steps, worth 66 plain frames, have passed and the growth must be complete.
    // Without any speed-up the coin would not be there yet.
    Step(10);
    EXPECT_FLOAT_EQ(coin->CoinScale(), coin->_MaxScale);
}

TEST_F(CoinTest, StoredCoinsComeBackAndBadRecordsLeaveNoCoin) {
    Throw(engine::Vector3(1, 0, -1), engine::Vector3(1, 0, 0), 10);
    Throw(engine::Vector3(-1, 0, -1), engine::Vector3(1, 0, 0), 100);
    // Lets both coins land first, so that the stored positions are resting places.
    StepSeconds(2.0f);
    std::vector<std::pair<float, engine::Vector3>> before;
    for (const Coin* c : LiveCoins()) before.emplace_back(c->Money(), c->Position());
    coins->SaveGame();
    coins->RestartStage();
    Step();
    // Loaded coins skip the throw: one step later they already lie active at full size, in the
    // order in which they were listed before.
    coins->Load();
    Step();
    const std::vector<Coin*> back = LiveCoins();
    ASSERT_EQ(back.size(), before.size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_FLOAT_EQ(back[i]->Money(), before[i].first);
        EXPECT_LT(engine::Vector3::Distance(back[i]->Position(), before[i].second), 1e-3f);
        EXPECT_EQ(back[i]->CoinState(), Coin::STATE_ACTIVE);
        EXPECT_FLOAT_EQ(back[i]->CoinScale(), back[i]->_MaxScale);
    }
    // Loading uses up the stored count, while the single coin records stay behind.
    EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure(CoinsManager::kSaveNumCoinsKey));
    EXPECT_TRUE(PlayerPrefsWrapper::HasKeySecure("SaveCoin0"));

    struct Bad {
        int count;
        const char* logged;
    };
    // A count of 5 is plausible but has no records behind it, so the error names a coin record.
    // The negative and the huge count are refused themselves, and the error names the count.
    for (const Bad& b : {Bad{5, "SaveCoin"}, Bad{-3, "SaveNumCoins"}, Bad{100000000, "SaveNumCoins"}}) {
        coins->RestartStage();
        Step();
        // The load above left these two records in place. With a count of 5 they would bring two
        // coins back and spoil the check for an empty stage.
        PlayerPrefsWrapper::DeleteKeySecure("SaveCoin0");
        PlayerPrefsWrapper::DeleteKeySecure("SaveCoin1");
        PlayerPrefsWrapper::SetIntSecure(CoinsManager::kSaveNumCoinsKey, b.count);
        // Has to exist before Load(), whose error messages it collects.
        engine::LogCapture cap;
        coins->Load();
        Step();
        EXPECT_TRUE(LiveCoins().empty()) << b.count;
        EXPECT_GE(cap.Count(engine::LogLevel::Error, b.logged), 1) << b.count;
    }
}

} // namespace
