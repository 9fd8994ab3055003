/*
 * Checks the stage table of StagesNames against a full copy kept here, and the step that repairs
 * saved stage states that contradict each other. The lookups go from number to name and back, and
 * the tests separate three answers: a value, a null pointer for a known stage without an entry,
 * and an exception for an unknown stage. The repair tests write states to the secure store under
 * the file name plus "State", call CheckIsPrevStageCompleted and compare what the store then
 * holds. Because the store is shared between the cases, it is emptied before each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/PlayerPrefsWrapper.h"
#include "frontend/PlanetStageIcon.h"
#include "frontend/StagesNames.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;
using P = PlayerPrefsWrapper;

// One expected table row.
struct Row {
    int nr;
    const char* file;
    const char* name;
    int difficulty;
    // Left empty for a stage that unlocks nothing; the lookup must then return null, not a pointer
    // to an empty list.
    std::vector<std::string> unlocks;
    // An empty text is different from null: the entry exists but names no stage, as for
    // "Stage1.0".
    const char* unlockedBy; // null: no entry
};

// Rows stand in table order, which is not number order: 100 to 103 come before 71 to 78. The list
// is built on the first call and lives until the program ends, so references to it stay valid.
const std::vector<Row>& Expected() {
    static const std::vector<Row> rows = {
        {10, "Stage1.0", "Tutorial", 0, {"Icon0_TowRed", "Icon1_TowRB", "Icon5_TowBlue"}, ""},
        {11, "Stage1.1", "Mountain\nSettlement", 0, {"Icon2_MonRN", "Icon6_MonRF", "Icon19_MonBN"}, "Stage1.0"},
        {12, "Stage1.2", "Pudding Rock", 0, {"Icon9_MonRS"}, "Stage1.1"},
        {13, "Stage1.3", "Gubbo Peaks", 0, {}, "BonusStage_Money"},
        {21,
         "Stage2.1",
         "Donkey Meadows",
         0,
         {"Icon14_BonEarthquake", "Icon7_BonGold", "Icon18_MonBF"},
         "BonusStage_Money"},
        {22,
         "Stage2.2",
         "Dry Watermelon\nRiverbed",
         0,
         {"Icon4_TowSlow", "Icon8_BonUpgrade", "Icon22_TowBrain"},
         "Stage2.1"},
        {23, "Stage2.3", "Mellow Glades", 0, {"Icon15_BonMeteors", "Icon23_TowPig"}, "BonusStage_Meteor"},
        {31, "Stage3.1", "Deer Grove", 1, {"Icon17_MonBS"}, "Stage2.3"},
        {32, "Stage3.2", "Beddington", 1, {"Icon10_TowTesla"}, "Stage3.1"},
        {33, "Stage3.3", "Forestowl", 1, {}, "Stage3.2"},
        {41,
         "Stage4.1",
         "Cliffs Of Fun",
         1,
         {"Icon12_BonTornado", "Icon21_TowGen", "Icon3_BonSlow"},
         "BonusStage_Tornado"},
        {42, "Stage4.2", "Neck Creek", 1, {"Icon20_TowLaser"}, "Stage4.1"},
        {43, "Stage4.3", "Fruit Sherbet\nBridge", 1, {}, "Stage4.2"},
        {44, "Stage4.4", "Stage 4.4", 1, {}, ""},
        {51, "Stage5.1", "Creamy\nWilderness", 2, {"Icon11_TowTwin", "Icon16_BonBuka"}, "Stage4.2"},
        {52, "Stage5.2", "Wonderful\nOasis Of Resting", 2, {}, "Stage5.1"},
        {53, "Stage5.3", "Frosting\nImmensity", 2, {}, "Stage5.2"},
        {61, "Stage6.1", "Blueberry\nPond", 2, {"Icon13_BonCloudillac"}, "BonusStage_Storm"},
        {62, "Stage6.2", "Stream Of\nHappiness", 2, {}, "Stage6.1"},
        {63, "Stage6.3", "Waterfalloid", 2, {}, "Stage6.2"},
        {100, "Stage0.0_testground", "Test Ground", 2, {}, nullptr},
        {101, "Stage0.1", "Whipped Cream\nSoft Core", 0, {}, "Stage4.2"},
        {102, "Stage0.2", "Fluffyville", 2, {}, "Stage4.2"},
        {103, "Stage0.3", "Inexhaustible\nJar Of Gubbos", 2, {}, "Stage6.3"},
        {71, "BonusStage_Money", "Fortune Field", 0, {}, "Stage1.2"},
        {72, "BonusStage_Tornado", "Tornado Field", 0, {}, "Stage3.2"},
        {73, "BonusStage_Storm", "Storm Field", 0, {}, "Stage5.2"},
        {74, "BonusStage_Meteor", "Meteor Field", 0, {}, "Stage2.2"},
        {75, "TowerStage_Tesla", "Lightning Stage", 0, {}, nullptr},
        {76, "TowerStage_Laser", "Laser Stage", 0, {}, nullptr},
        {77, "TowerStage_Twin", "Energy Stage", 0, {}, nullptr},
        {78, "TowerStage_General", "Command Stage", 0, {}, nullptr},
    };
    return rows;
}

TEST(StagesNamesTest, TheTableHoldsItsThirtyTwoRowsInOrder) {
    const auto& files = StagesNames::GetStageFileNamesEnumerator();
    const auto& names = StagesNames::GetStageNamesEnumerator();
    // These must stop the test on a mismatch, because the loop indexes both lists by the length of
    // the expected one.
    ASSERT_EQ(files.size(), Expected().size());
    ASSERT_EQ(names.size(), Expected().size());
    for (size_t i = 0; i < Expected().size(); ++i) {
        const Row& r = Expected()[i];
        SCOPED_TRACE(r.file);
        EXPECT_EQ(files[i], StagesNames::StagePair(r.nr, r.file));
        EXPECT_EQ(names[i], StagesNames::StagePair(r.nr, r.name));
        EXPECT_EQ(StagesNames::GetStageFileName(r.nr), r.file);
        EXPECT_EQ(StagesNames::GetStageName(r.nr), r.name);
        // The lookup by file name has to lead back to the same number, so file names must be
        // unique in the table.
        EXPECT_EQ(StagesNames::GetStageNr(r.file), r.nr);
        EXPECT_EQ(StagesNames::GetStageDifficult(r.nr), r.difficulty);
        const std::vector<std::string>* unlocks = StagesNames::GetUnlockDurevurido(r.nr);
        if (r.unlocks.empty()) {
            EXPECT_EQ(unlocks, nullptr);
        } else {
            ASSERT_NE(unlocks, nullptr);
            EXPECT_EQ(*unlocks, r.unlocks);
        }
        const std::string* by = StagesNames::GetUnlockedBy(r.file);
        // The two forms of "not unlocked by a stage" stay apart: "Stage0.0_testground" gives null,
        // while "Stage4.4" gives a pointer to an empty text.
        if (!r.unlockedBy) {
            EXPECT_EQ(by, nullptr);
        } else {
            ASSERT_NE(by, nullptr);
            EXPECT_EQ(*by, r.unlockedBy);
        }
    }
}

TEST(StagesNamesTest, CountsAndLookups) {
    EXPECT_EQ(StagesNames::NumStages(), 32);
    // Fewer than the rows numbered 10 to 63, of which there are 20, so the count cannot be
    // replaced by that range.
    EXPECT_EQ(StagesNames::NumGameplayStages(), 18);
    EXPECT_FALSE(StagesNames::IsStageExist(64));
    EXPECT_FALSE(StagesNames::IsStageExist(0));
    EXPECT_TRUE(StagesNames::IsStageExist(100));
    EXPECT_EQ(StagesNames::GetStageNr("Stage6.3"), 63);
    EXPECT_EQ(StagesNames::GetStageFileName(74), "BonusStage_Meteor");
    // Stage 13 is known but unlocks nothing, hence null; the unknown number 5 further down throws
    // instead.
    EXPECT_EQ(StagesNames::GetUnlockDurevurido(13), nullptr);
    ASSERT_NE(StagesNames::GetUnlockDurevurido("Stage2.3"), nullptr);
    EXPECT_EQ(*StagesNames::GetUnlockDurevurido("Stage2.3"),
              (std::vector<std::string>{"Icon15_BonMeteors", "Icon23_TowPig"}));
    EXPECT_TRUE(StagesNames::IsBonusStage("BonusStage_Storm"));
    EXPECT_FALSE(StagesNames::IsBonusStage("TowerStage_Twin"));
    EXPECT_THROW(StagesNames::GetStageFileName(64), std::out_of_range);
    EXPECT_THROW(StagesNames::GetStageNr("Stage9.9"), std::out_of_range);
    EXPECT_THROW(StagesNames::GetUnlockDurevurido(5), std::out_of_range);
    try {
        StagesNames::GetStageNr("Stage9.9");
    } catch (const std::out_of_range& e) {
        // The message has to quote the name that was asked for, so that a log shows which stage
        // was missing.
        EXPECT_NE(std::string(e.what()).find("\"Stage9.9\""), std::string::npos);
    }
}

using StagesRepairTest = FoundationTest;

TEST_F(StagesRepairTest, OneRepairStep) {
    const struct {
        const char* what;
        const char* file;
        // File name and status; the loop adds "State" to make the key. Going by the cases, 0 is
        // hidden, 1 completed, 2 open, 3 locked, 4 perfect and 5 waiting to be unlocked.
        std::vector<std::pair<const char*, int>> before;
        // False means the step changed a stage or its unlocker and another call is needed. True
        // means the chain agrees, or that there is nothing to compare. Lowering a bonus stage from
        // 4 to 1 still gives true.
        bool result;
        std::vector<std::pair<const char*, int>> after; // every State key that must then hold
        // Expected NumPerfectLevels. An ordinary unlocker that is raised becomes 4 and is counted:
        // Stage3.1 at 1 with Stage2.3 at 3 sets Stage2.3 to 4 and the count to 1. A bonus unlocker
        // becomes 1 and is not counted.
        int perfectCount;
    } cases[] = {
        {"empty unlocking stage", "Stage1.0", {{"Stage1.0", 2}}, true, {{"Stage1.0", 2}}, 0},
        {"no unlocking entry", "TowerStage_Laser", {{"TowerStage_Laser", 1}}, true, {{"TowerStage_Laser", 1}}, 0},
        {"unknown stage", "Stage9.9", {}, true, {}, 0},
        {"bonus PERFECT becomes COMPLETED",
         "BonusStage_Money",
         {{"BonusStage_Money", 4}, {"Stage1.2", 1}},
         true,
         {{"BonusStage_Money", 1}, {"Stage1.2", 1}},
         0},
        {"open stage, bonus unlocker not done",
         "Stage2.1",
         {{"Stage2.1", 2}, {"BonusStage_Money", 0}},
         false,
         {{"Stage2.1", 2}, {"BonusStage_Money", 1}},
         0},
        {"open stage, unlocker not done",
         "Stage3.1",
         {{"Stage3.1", 1}, {"Stage2.3", 3}},
         false,
         {{"Stage3.1", 1}, {"Stage2.3", 4}},
         1},
        {"open stage, unlocker done",
         "Stage3.1",
         {{"Stage3.1", 4}, {"Stage2.3", 1}},
         true,
         {{"Stage3.1", 4}, {"Stage2.3", 1}},
         0},
        {"locked stage, unlocker done",
         "Stage5.1",
         {{"Stage5.1", 3}, {"Stage4.2", 1}},
         false,
         {{"Stage5.1", 5}, {"Stage4.2", 1}},
         0},
        {"hidden stage, unlocker not done",
         "Stage5.1",
         {{"Stage5.1", 0}, {"Stage4.2", 2}},
         true,
         {{"Stage5.1", 0}, {"Stage4.2", 2}},
         0},
        {"waiting stage is never changed",
         "Stage5.1",
         {{"Stage5.1", 5}, {"Stage4.2", 0}},
         true,
         {{"Stage5.1", 5}, {"Stage4.2", 0}},
         0},
        {"an unlisted status is left alone",
         "Stage5.1",
         {{"Stage5.1", 9}, {"Stage4.2", 4}},
         true,
         {{"Stage5.1", 9}, {"Stage4.2", 4}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, states from an earlier case would still be there and could decide this
        // one.
        Store().DeleteAll();
        for (const auto& [file, status] : c.before) P::SetIntSecure(std::string(file) + "State", status);
        const size_t keysBefore = Store().Keys().size();
        EXPECT_EQ(StagesNames::CheckIsPrevStageCompleted(c.file), c.result);
        // The default of -1 is no status used here, so a missing key cannot pass for a stored 0.
        for (const auto& [file, status] : c.after)
            EXPECT_EQ(P::GetIntSecure(std::string(file) + "State", -1), status) << file;
        EXPECT_EQ(P::GetIntSecure("NumPerfectLevels", 0), c.perfectCount);
        // Raising an ordinary unlocker adds the NumPerfectLevels key, so the number of keys can be
        // compared just in the other cases. There it shows that reading an unknown or missing
        // stage creates no entry.
        if (c.perfectCount == 0) {
            EXPECT_EQ(Store().Keys().size(), keysBefore); // nothing new written
        }
    }
}

// The first call moves Stage5.1 from 3 (locked) to 5, since its unlocker Stage4.2 is completed,
// and returns false. The second finds a waiting stage, leaves it alone and returns true, so
// repeating the call until it returns true comes to an end.
TEST_F(StagesRepairTest, RepeatedStepsSettle) {
    P::SetIntSecure("Stage5.1State", 3);
    P::SetIntSecure("Stage4.2State", 1);
    EXPECT_FALSE(StagesNames::CheckIsPrevStageCompleted("Stage5.1"));
    EXPECT_TRUE(StagesNames::CheckIsPrevStageCompleted("Stage5.1"));
    EXPECT_EQ(P::GetIntSecure("Stage5.1State", 0), PlanetStageIcon::STAGE_STATE_WAIT_TO_UNLOCK);
}

} // namespace
