/*
 * Drags towers over places and drops them, queries the free places, and runs the pop-up that
 * reveals the places one by one. A dragged tower learns of places through trigger contacts, so a
 * move needs a world step before its closest place is read. The drop then either buys the tower
 * and takes the place or destroys the tower at no charge. The pop-up tests build their own stage,
 * because the pop-up time is part of its setup.
 */
#include "tests/towers/TowersFixture.h"

using namespace towers_test;
using engine::Vector3;

namespace {

// Places A (0, 0, 0) and B (0.8, 0, 0) overlap; C stands apart. Each place's trigger has radius
// 0.5, a tower's collider 0.3.
class TowerPlacementTest : public TowersTest {
protected:
    // 120 pays for two towers at 50. Place(2), the one that stands apart, is the target of the
    // failing drops.
    void SetUp() override { BuildStage({.places = {{0, 0, 0}, {0.8f, 0, 0}, {5, 0, 0}}, .money = 120}); }

    // Setting the position alone delivers no contacts; the step does.
    void MoveTo(Tower* t, const Vector3& p) {
        t->transform()->SetPosition(p);
        Step();
    }
    // The drag code lets go of the tower.
    void Drop(Tower* t) { t->gameObject()->SendMessage("OnDropTower", 1); }
};

} // namespace

TEST_F(TowerPlacementTest, TheNearerOfTwoPlacesWinsAndFollowsTheFingerThroughStayContacts) {
    // Contact reaches 0.5 + 0.3 = 0.8 from a place's centre, so at x = 0.3 the tower touches both
    // A and B, and distance has to decide.
    Tower* t = MakeDragged("TowerTestRed", Vector3(0.3f, 0, 0));
    Step();
    ASSERT_EQ(t->COClosestTowerPlace(), Place(0)) << "A is nearer (0.3 against 0.5)";
    EXPECT_TRUE(t->COTowerRange()->IsSelected()) << "the active disc shows over a free place";
    EXPECT_EQ(t->TowerPlaceName(), "") << "no place name while dragged";

    MoveTo(t, Vector3(0.6f, 0, 0));
    EXPECT_EQ(t->COClosestTowerPlace(), Place(1)) << "B is nearer now (0.2 against 0.6)";
    // Now 0.35 from A against 0.45 from B.
    MoveTo(t, Vector3(0.35f, 0, 0));
    EXPECT_EQ(t->COClosestTowerPlace(), Place(0));

    // Leaving the closest place while still over the other: red disc until the next stay contact
    // picks the other up.
    Place(0)->gameObject()->SetActive(false);
    // Read without a step in between: hiding the place clears the tower's closest place at once.
    EXPECT_EQ(t->COClosestTowerPlace(), nullptr);
    Step(Frames(0.5f));
    EXPECT_EQ(t->COClosestTowerPlace(), Place(1));
    Place(0)->gameObject()->SetActive(true);

    // B is 0.1 away and A 0.7, so both are still touched when the tower is let go.
    MoveTo(t, Vector3(0.7f, 0, 0));
    const float money = status->CurrentMoney();
    Drop(t);
    EXPECT_FALSE(t->IsDraging());
    EXPECT_EQ(t->TowerPlaceName(), "TowerPlace2");
    EXPECT_FLOAT_EQ(status->CurrentMoney(), money - 50.0f) << "bought at its price";
    EXPECT_FALSE(Place(1)->IsFree());
    EXPECT_FALSE(Place(1)->gameObject()->activeSelf()) << "a taken place hides";
    // The tower snaps from x = 0.7 to the centre of B at 0.8.
    EXPECT_EQ(t->transform()->position(), Place(1)->transform()->position());
    EXPECT_EQ(towers->NumTowers(), 1);
    EXPECT_EQ(t->transform()->parent(), towers->transform()) << "placed towers live under the manager";
    EXPECT_FALSE(t->COTowerRangeRed()->gameObject()->activeSelf());
    EXPECT_EQ(sound->Count(SoundManager::TOWER_DROP), 1);
}

TEST_F(TowerPlacementTest, DropsThatCannotStandDestroyTheTowerAndChargeNothing) {
    struct Case {
        const char* what;
        Vector3 at;
        bool lockPlaces;
        float money;
    };
    const Case cases[] = {
        {"a visible place locked by a tutorial", Vector3(5, 0, 0), true, 120.0f},
        {"no place under the tower", Vector3(-6, 0, 4), false, 120.0f},
        {"money fallen below the price during the drag", Vector3(5, 0, 0), false, 49.0f},
    };
    for (const Case& c : cases) {
        // The argument reads the other way round from the name: false locks the places and true
        // opens them, hence the negation.
        places->LockAllPlaces(!c.lockPlaces);
        Tower* t = MakeDragged("TowerTestRed", c.at);
        Step();
        // Written after the drag has begun, so the price is no longer covered at the moment of the
        // drop. 49 is just below the price of 50; the other rows put 120 back.
        status->m_PrivateData.m_fCurrentMoney = c.money;
        Drop(t);
        EXPECT_TRUE(t->IsDestroying()) << c.what;
        EXPECT_FLOAT_EQ(status->CurrentMoney(), c.money) << c.what;
        EXPECT_EQ(towers->NumTowers(), 0) << c.what;
        EXPECT_TRUE(Place(2)->gameObject()->activeSelf()) << c.what;
        // Lets the destroyed tower go before the next case makes its own.
        Step();
    }
    places->LockAllPlaces(true);
    EXPECT_EQ(status->NumTowers(Tower::TOWER_RED), 0);
}

TEST_F(TowerPlacementTest, PlaceQueriesCountOnlyFreePlaces) {
    EXPECT_EQ(places->NumFreePlaces(), 3);
    Place("TowerTestRed", Place(1));
    EXPECT_EQ(places->NumFreePlaces(), 2);
    // The index counts free places only: with Place(1) taken, 0 gives Place(0), 1 gives Place(2)
    // and 2 is past the end.
    EXPECT_EQ(places->GetFreeTowerPlace(0), Place(0));
    EXPECT_EQ(places->GetFreeTowerPlace(1), Place(2)) << "a taken place is skipped";
    EXPECT_EQ(places->GetFreeTowerPlace(2), nullptr);
    EXPECT_EQ(places->GetTowerPlace("TowerPlace3"), Place(2));
    EXPECT_EQ(places->GetTowerPlace("Nowhere"), nullptr);
    places->LockAllPlaces(false);
    // Locked places do not count as free, so both the indexed and the random query return null.
    EXPECT_EQ(places->GetFreeTowerPlace(0), nullptr);
    EXPECT_EQ(towers->GetRandTowerPlace(), nullptr);
    places->LockAllPlaces(true);
    Place(0)->gameObject()->SetActive(true);
    EXPECT_NE(towers->GetRandTowerPlace(), nullptr);
}

// ---- the pop-up ----

namespace {

class TowerPlacePopUpTest : public TowersTest {
protected:
    int Ends() const { return m_nEnds; }
    // Counts how often the end of the pop-up is raised; ends raised before this call are not seen.
    void Listen() {
        TowerPlaceManager::EventEndPopUpTowerPlaces += engine::Callback<>::Bind(this, [this] { ++m_nEnds; });
    }
    int VisiblePlaces() const {
        int n = 0;
        for (const auto& h : places->Places()) n += h->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    int m_nEnds = 0;
};

} // namespace

TEST_F(TowerPlacePopUpTest, PlacesPopUpOneAfterAnotherAndRaiseTheEndOnce) {
    BuildStage({.places = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}, .popUpTime = 0.2f});
    Listen();
    EXPECT_EQ(VisiblePlaces(), 1) << "only the first place waits, at size 0";
    EXPECT_FALSE(Place(1)->IsFree()) << "a place not yet popped up takes no tower";
    EXPECT_FLOAT_EQ(Place(0)->transform()->localScale().x, 0.0f);
    GameStatus::EventCameraZoomOutEnded.Invoke(); // the camera's opening move ended
    EXPECT_EQ(sound->Count(SoundManager::TOWER_PLACE_SHOW), 1);
    // 0.1 s is half of the 0.2 s a place takes, so its size is near 0.5.
    Step(Frames(0.1f));
    EXPECT_NEAR(Place(0)->transform()->localScale().x, 0.5f, 0.1f);
    // 0.25 s in total: the first place is done at 0.2 s and the second is growing. It already
    // accepts a tower before it reaches full size.
    Step(Frames(0.15f));
    EXPECT_EQ(VisiblePlaces(), 2);
    EXPECT_TRUE(Place(1)->IsFree());
    // 0.75 s in total, past the 3 x 0.2 = 0.6 s that three places need.
    Step(Frames(0.5f));
    EXPECT_EQ(VisiblePlaces(), 3);
    EXPECT_EQ(Ends(), 1);
    Step(Frames(1.0f));
    // A second camera event after the end must not start the pop-up again.
    GameStatus::EventCameraZoomOutEnded.Invoke();
    Step(Frames(1.0f));
    EXPECT_EQ(Ends(), 1) << "raised once";
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Place(i)->transform()->localScale().x, 1.0f);
}

// With the pop-up switched off (time 0, a saved game) or cut short by a restart, every place stands
// visible, free and full size, and no end is raised.
class TowerPlaceNoPopUpTest : public TowerPlacePopUpTest, public ::testing::WithParamInterface<int> {};

TEST_P(TowerPlaceNoPopUpTest, PlacesStandAsTheSceneHasThemAndNothingIsRaised) {
    struct Case {
        const char* what;
        float popUpTime;
        int isSaveGame;
        bool restart;
    };
    const Case cases[] = {
        {"a pop-up time of 0", 0.0f, 0, false},
        {"a saved game", 0.2f, 1, false},
        {"a restart during the pop-up", 0.2f, 0, true},
    };
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.what);
    // Stored before the stage is built, so the flag is already there during the setup.
    PlayerPrefsWrapper::SetIntSecure("IsSaveGame", c.isSaveGame);
    BuildStage({.places = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}, .popUpTime = c.popUpTime});
    Listen();
    places->ActivatePopUp();
    // Long enough for the restart case to strike while the second of three places is growing.
    Step(Frames(0.25f));
    if (c.restart) places->RestartStage();
    EXPECT_EQ(VisiblePlaces(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Place(i)->IsFree());
        EXPECT_FLOAT_EQ(Place(i)->transform()->localScale().x, 1.0f);
    }
    // Well past the 0.6 s of a full pop-up, so an end still pending after the restart would be
    // counted.
    Step(Frames(2.0f));
    EXPECT_EQ(Ends(), 0);
}

// The values are indices into the table of cases in the test; a new row there needs its index
// here.
INSTANTIATE_TEST_SUITE_P(Cases, TowerPlaceNoPopUpTest, ::testing::Values(0, 1, 2));
