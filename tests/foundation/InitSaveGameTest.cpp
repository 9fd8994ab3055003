/*
 * Checks how the save data is set up on a first launch, reset after the game is finished, cleared,
 * and merged with older values given as text. The tests fill the preferences store through
 * PlayerPrefsWrapper, run InitSaveGame either as a component on a game object or through its
 * static functions, then read the keys back. The fixture's recorder lists the writes that reached
 * storage, so a test can tell a changed value from a saved one. Several tests save and clear that
 * list first, because a leftover write would spoil the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/InitSaveGame.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "frontend/StagesNames.h"
#include "services/OXCloudManager.h"
#include "services/OXCloudWrapper.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;
using P = PlayerPrefsWrapper;

using InitSaveGameTest = FoundationTest;

// The keys are built from the stage table, so a stage added there is expected by these tests
// without an edit here. A file named "Stage1.1" gives "Stage1.1State".
std::vector<std::string> StateKeys() {
    std::vector<std::string> keys;
    for (const auto& [nr, file] : StagesNames::GetStageFileNamesEnumerator()) keys.push_back(file + "State");
    return keys;
}

// The key set a first launch must leave behind: the state keys plus three markers. The end-of-game
// test starts from the same list and adds to it.
std::vector<std::string> FirstRunKeys() {
    std::vector<std::string> keys = StateKeys();
    keys.insert(keys.end(), {"LaunchFirstTime", "IsSaveGame", "InitVers1.3"});
    return keys;
}

// Reading with a default of -1 makes a missing key fail, since -1 is not among the expected
// values. The entry numbered 10 in the stage table must be open (2) and the others hidden (0).
void ExpectFirstRunValues() {
    EXPECT_EQ(P::GetIntSecure("LaunchFirstTime", -1), 1);
    EXPECT_EQ(P::GetIntSecure("IsSaveGame", -1), 0);
    EXPECT_EQ(P::GetIntSecure("InitVers1.3", -1), 1);
    for (const auto& [nr, file] : StagesNames::GetStageFileNamesEnumerator())
        EXPECT_EQ(P::GetIntSecure(file + "State", -1), nr == 10 ? 2 : 0) << file;
}

TEST_F(InitSaveGameTest, FirstRunWritesExactlyTheFirstRunKeysAndASecondLaunchNothing) {
    world.CreateGameObject("Save")->AddComponent<InitSaveGame>();
    // Comparing whole key sets catches an extra key as well as a missing one, which reading single
    // values would not.
    EXPECT_EQ(KeysInStore(), StoredKeys(FirstRunKeys()));
    ExpectFirstRunValues();
    ASSERT_EQ(Recorder().writes.size(), 1u); // saved at once
    EXPECT_FALSE(Store().Dirty());

    // The next launch finds the marker and writes nothing.
    {
        // The second world shares the preference store with the first, which is what makes it act
        // as a later launch.
        engine::World second;
        second.CreateGameObject("Save")->AddComponent<InitSaveGame>();
        EXPECT_FALSE(Store().Dirty());
    }
    EXPECT_EQ(Recorder().writes.size(), 1u);
}

// InitFirstTime has to add its keys without emptying the store, so one plain and one secure value
// set beforehand must both come through.
TEST_F(InitSaveGameTest, FirstRunKeepsOtherKeys) {
    P::SetInt("MusicEnabled", 0);
    P::SetIntSecure("Stage2.1HiScore", 500);
    InitSaveGame::InitFirstTime();
    EXPECT_EQ(P::GetInt("MusicEnabled", 1), 0);
    EXPECT_EQ(P::GetIntSecure("Stage2.1HiScore", 0), 500);
    ExpectFirstRunValues();
}

TEST_F(InitSaveGameTest, ADamagedMarkerDoesNotWipeTheProgress) {
    // Text under a key that is read as an integer stands for damage. The marker is present but
    // unreadable, and it must not count as missing, or the first-run values would overwrite the
    // stage state 4 set below.
    P::SetStringSecure("LaunchFirstTime", "garbage");
    P::SetIntSecure("Stage1.1State", 4);
    // The capture has to exist before the component is added, because the error is logged while it
    // wakes.
    engine::LogCapture cap;
    world.CreateGameObject("Save")->AddComponent<InitSaveGame>();
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "\"LaunchFirstTime\""), 1);
    EXPECT_EQ(P::GetIntSecure("Stage1.1State", 0), 4);
    EXPECT_EQ(P::GetStringSecure("LaunchFirstTime", ""), "garbage");
}

TEST_F(InitSaveGameTest, EndOfGameResetKeepsExactlyTheRecordsCountersAchievementsAndDeviceSettings) {
    // A finished game.
    P::SetIntSecure("Stage1.1HiScore", 1200);
    P::SetIntSecure("Stage1.1PrevHiScore", 1100);
    P::SetIntSecure("Stage6.3HiScore", 9000);
    const char* counters[] = {
        "ox.KW.Rank.GlobalScores",    "KW_GEMS_RET",      "KW_COINS_COLL",   "KW_BUKA_KILLED",
        "KW_TORNADO_KILLED",          "KW_METEOR_KILLED", "KW_TOTAL_KILLED", "ox.KW.Monster.KilledScores",
        "ox.KW.Collected.CoinsScores"};
    // The nine counters get the distinct values 10 to 18, so two that were swapped or overwritten
    // by each other would show up below.
    int n = 10;
    for (const char* c : counters) P::SetIntSecure(c, n++);
    P::SetIntSecure("NumFinishedGame", 3);
    P::SetIntSecure("KW_E01", 1);
    P::SetStringSecure("KW_S05", "done");
    P::SetInt("MusicEnabled", -1);
    P::SetInt("SelectedLanguage", 6);
    P::SetInt("iCloudEnabled", 1);
    P::SetInt("GC_Canceled", 1);
    // What goes.
    P::SetString("CachedAchievements", "KW_E01");
    P::SetString("CompletedAchievements", "KW_E01");
    P::SetIntSecure("Stage6.3State", 4);
    P::SetIntSecure("Stage6.3GemHiScore", 10);
    P::SetIntSecure("TotalGemHiScore", 180);
    P::SetIntSecure(
        "Durevurido"
        "Icon0_TowRed",
        1);
    P::SetFloatSecure("PlanetRotX", 0.5f);
    // Saving and then emptying the recorder leaves only the writes of the reset itself to be
    // counted at the end.
    ASSERT_TRUE(Store().Save());
    Recorder().writes.clear();

    InitSaveGame::InitEngGame();

    // The expected set holds more than what was stored above: the reset also creates the unlock
    // buttons, the menu counter and both score keys for each stage in the table.
    std::vector<std::string> secure = FirstRunKeys();
    secure.insert(secure.end(), {"UnlockBtnHiScore", "UnlockBtnCredits", "UnlockBtnMoreGames", "NumOpenedMainMenu",
                                 "NumFinishedGame", "KW_E01", "KW_S05"});
    secure.insert(secure.end(), std::begin(counters), std::end(counters));
    for (const auto& [nr, file] : StagesNames::GetStageFileNamesEnumerator()) {
        secure.push_back(file + "HiScore");
        secure.push_back(file + "PrevHiScore");
    }
    EXPECT_EQ(KeysInStore(), StoredKeys(secure, {"MusicEnabled", "SelectedLanguage", "iCloudEnabled", "GC_Canceled"}));

    ExpectFirstRunValues();
    EXPECT_EQ(P::GetIntSecure("NumFinishedGame", 0), 4);
    // Restarts the numbering so that each counter is compared with the value it was given above.
    n = 10;
    for (const char* c : counters) EXPECT_EQ(P::GetIntSecure(c, 0), n++) << c; // kept, not counted up
    EXPECT_EQ(P::GetIntSecure("Stage1.1HiScore", 0), 1200);
    EXPECT_EQ(P::GetIntSecure("Stage1.1PrevHiScore", 0), 1100);
    EXPECT_EQ(P::GetIntSecure("Stage6.3HiScore", 0), 9000);
    // This stage had no score before. A result of 0 rather than the default -1 shows that the
    // reset wrote the key.
    EXPECT_EQ(P::GetIntSecure("Stage2.2HiScore", -1), 0);
    EXPECT_EQ(P::GetIntSecure("KW_E01", 0), 1);
    EXPECT_EQ(P::GetStringSecure("KW_S05", ""), "done");
    EXPECT_EQ(P::GetIntSecure("UnlockBtnCredits", 0), 1);
    EXPECT_EQ(P::GetIntSecure("NumOpenedMainMenu", 0), 4);
    EXPECT_EQ(P::GetInt("MusicEnabled", 1), -1);
    EXPECT_EQ(P::GetInt("SelectedLanguage", 0), 6);
    EXPECT_TRUE(OXCloudWrapper::CloudEnabled());
    EXPECT_EQ(P::GetInt("GC_Canceled", 0), 1);

    // One save: the delete and every write together.
    ASSERT_EQ(Recorder().writes.size(), 1u);
    EXPECT_TRUE(Recorder().writes[0].deleteAll);
    // The single write must carry the complete store. If it held only part of the keys, the delete
    // travelling with it would lose the rest.
    EXPECT_EQ(Recorder().writes[0].keys, KeysInStore());
}

// With nothing stored beforehand, the finished-game count starts at 1 and the music setting reads
// 1. The cloud, GC_Canceled and KW_E01 keys must stay absent instead of being created with a
// default.
TEST_F(InitSaveGameTest, EndOfGameResetOnAFreshStore) {
    P::SetString("SelectedLanguage", "7"); // any type survives as it was
    InitSaveGame::InitEngGame();
    EXPECT_EQ(P::GetIntSecure("NumFinishedGame", 0), 1);
    EXPECT_EQ(P::GetInt("MusicEnabled", 0), 1);
    EXPECT_EQ(P::GetString("SelectedLanguage", ""), "7");
    EXPECT_FALSE(P::HasKey("iCloudEnabled"));
    EXPECT_FALSE(P::HasKey("GC_Canceled"));
    EXPECT_FALSE(P::HasKeySecure("KW_E01"));
}

TEST_F(InitSaveGameTest, AFailedSaveKeepsTheChangesPending) {
    P::SetIntSecure("Stage1.1HiScore", 5);
    ASSERT_TRUE(Store().Save());
    Recorder().failSaves = true;
    engine::LogCapture cap;
    InitSaveGame::InitEngGame();
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "could not be saved"), 1);
    EXPECT_TRUE(Store().Dirty());
    Recorder().failSaves = false;
    EXPECT_TRUE(Store().Save());
    // The failed save must not use up the pending delete. If the retry wrote only the new values,
    // the old keys would remain in storage.
    EXPECT_TRUE(Recorder().writes.back().deleteAll);
}

// Unlike the end-of-game reset, clearing keeps neither scores nor settings: the exact key set
// leaves no room for the high score or "MusicEnabled".
TEST_F(InitSaveGameTest, ClearSaveStartsOver) {
    P::SetIntSecure("Stage1.1HiScore", 5);
    P::SetInt("MusicEnabled", 0);
    InitSaveGame::StaticClearSave();
    EXPECT_EQ(KeysInStore(), StoredKeys(FirstRunKeys()));
    ASSERT_EQ(Recorder().writes.size(), 1u);
    EXPECT_TRUE(Recorder().writes[0].deleteAll);
}

TEST_F(InitSaveGameTest, InitStageTable) {
    const struct {
        int gems, perfect, needed, expected;
    } cases[] = {{10, 0, 6, 4}, {10, 9, 0, 4}, {3, 0, 6, 1}, {0, 3, 6, 5}, {0, 6, 6, 2}, {0, 0, 0, 2}};
    for (const auto& c : cases) {
        P::SetIntSecure("Stage4.3GemHiScore", c.gems);
        P::SetIntSecure("NumPerfectLevels", c.perfect);
        InitSaveGame::InitStage("Stage4.3", c.needed);
        EXPECT_EQ(P::GetIntSecure("Stage4.3State", -1), c.expected) << c.gems << " " << c.perfect << " " << c.needed;
    }
}

// The older status arrives as text and wins only where it means more progress. The order is not
// numeric: an old 1 replaces a stored 2, yet an old 2 leaves a stored 1 alone. Text that is not a
// number leaves the stored 3 as it is.
TEST_F(InitSaveGameTest, HandleStageMergesAnOlderStatus) {
    const struct {
        const char* what;
        int stored;
        const char* old;
        int expected;
    } cases[] = {
        {"perfect wins", 1, "4", 4},           {"completed over available", 2, "1", 1}, {"perfect stays", 4, "1", 4},
        {"available opens hidden", 0, "2", 2}, {"available leaves done", 1, "2", 1},    {"bad text is 0", 3, "x", 3},
    };
    for (const auto& c : cases) {
        P::SetIntSecure("Stage3.1State", c.stored);
        InitSaveGame::HandleStage("Stage3.1State", c.old);
        EXPECT_EQ(P::GetIntSecure("Stage3.1State", -1), c.expected) << c.what;
    }

    // "Stage4.2" becoming done opens the stages that hang on it; done ones are left alone.
    P::SetIntSecure("Stage4.2State", 2);
    P::SetIntSecure("Stage5.1State", 4);
    P::SetIntSecure("NumPerfectLevels", 2);
    InitSaveGame::HandleStage("Stage4.2State", "1");
    EXPECT_EQ(P::GetIntSecure("Stage4.2State", -1), 1);
    EXPECT_EQ(P::GetIntSecure("Stage4.3State", -1), 5); // 2 perfect stages of 6
    EXPECT_EQ(P::GetIntSecure("Stage5.1State", -1), 4);
    EXPECT_EQ(P::GetIntSecure("Stage0.1State", -1), 2);
    EXPECT_EQ(P::GetIntSecure("Stage0.2State", -1), 2);

    // A bonus stage opens its follower in the same way, here Stage2.3.
    InitSaveGame::HandleStage("BonusStage_MeteorState", "1");
    EXPECT_EQ(P::GetIntSecure("Stage2.3State", -1), 2);
}

TEST_F(InitSaveGameTest, HandleIntTakeBiggerAndTheSmallSetters) {
    P::SetIntSecure("TotalGemHiScore", 30);
    InitSaveGame::HandleIntTakeBigger("TotalGemHiScore", "20", 0);
    EXPECT_EQ(P::GetIntSecure("TotalGemHiScore", 0), 30);
    InitSaveGame::HandleIntTakeBigger("TotalGemHiScore", "45", 0);
    EXPECT_EQ(P::GetIntSecure("TotalGemHiScore", 0), 45);
    // The incoming 3 does not exceed the 5 passed as the third argument, so nothing is written and
    // the key stays absent.
    InitSaveGame::HandleIntTakeBigger("Absent", "3", 5);
    EXPECT_FALSE(P::HasKeySecure("Absent"));

    InitSaveGame::UnlockLastStage();
    EXPECT_EQ(P::GetIntSecure("CompletedLastStage", 0), 1);
    EXPECT_EQ(P::GetIntSecure("JustUnlockedLastStage", 0), 1);
    InitSaveGame::InitForDebug();
    EXPECT_EQ(P::GetIntSecure("Stage2.1State", -1), 4);
    EXPECT_FLOAT_EQ(P::GetFloatSecure("PlanetRotAngle", 0), 168.3518f);
    EXPECT_TRUE(InitSaveGame::IsCompleted("Stage2.1State"));
    EXPECT_FALSE(InitSaveGame::IsCompleted("Stage2.2State"));
}

TEST_F(InitSaveGameTest, StartSwitchesTheCloudOnWhenTheSceneAndThePlayerAllowIt) {
    const struct {
        bool sceneAllows, playerHasItOn;
        int expectedRequests;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        engine::World w;
        P::SetInt("iCloudEnabled", c.playerHasItOn ? 1 : 0);
        InitSaveGame* s = w.CreateGameObject("Save")->AddComponent<InitSaveGame>();
        // The flag is set after the component is added but before the first step, since the cloud
        // is switched on when the component starts, not when it wakes.
        s->m_bEnableCloud = c.sceneAllows;
        int raised = 0;
        OXCloudManager* cloud = OXCloudManager::singleton();
        // The listener has to be attached before the step that raises the event. Both the request
        // count and the event count must match the row, so a request without its event fails too.
        cloud->EventCloudEnabled += OXEvent<>::Listener::Bind(&raised, [&raised] { ++raised; });
        w.Step(1.0f / 60);
        EXPECT_EQ(cloud->LoadRequests(), c.expectedRequests);
        EXPECT_EQ(raised, c.expectedRequests);
    }
}

} // namespace
