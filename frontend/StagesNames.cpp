/*
 * Holds the stage table and answers every lookup from it. The first call to Data() builds the
 * table through AddStage, which fills several containers from one row so that they agree; later
 * calls share it read-only. Number and file name lookups go through At, which throws on a missing
 * key, while the unlocking and bonus queries report a missing entry as null or false.
 * CheckIsPrevStageCompleted is the one method that reaches beyond the table: it reads and corrects
 * the statuses in the player's stored progress.
 */
#include "frontend/StagesNames.h"

#include <optional>
#include <stdexcept>
#include <type_traits>

#include "foundation/ProgressKeys.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "frontend/PlanetStageIcon.h"

// The two vectors keep the order of registration, which the maps would lose: stages 71 to 78 are
// registered after 103, yet sort before 100. The maps keyed by file name use std::less<> so that a
// string_view can be looked up without building a string.
struct StagesNames::Table {
    std::vector<StagePair> fileNames; // registration order
    std::vector<StagePair> names;
    std::map<int, std::string> m_StagesFilesNames;
    std::map<int, std::string> m_StagesNames;
    std::map<std::string, int, std::less<>> m_StagesNr;
    std::map<int, int> m_StagesDifficult;
    std::map<int, std::vector<std::string>> m_StagesUnlockDurevurido; // only stages that unlock some
    std::map<std::string, std::string, std::less<>> m_UnlockedByStage;
    std::map<std::string, std::string, std::less<>> m_TutorialStages;

    // Enters one stage into all containers. An empty unlock list makes no entry, which is how
    // GetUnlockDurevurido comes to return null. An unlockedBy of nullopt makes no entry either,
    // but a given string is stored even when empty, so GetUnlockedBy can tell the two apart.
    void AddStage(int nr, const std::string& file, const std::string& name, int difficulty,
                  std::vector<std::string> unlocks = {}, std::optional<std::string> unlockedBy = std::nullopt) {
        // Number and file name must each be unique, since both serve as keys; a repeat would
        // overwrite the earlier row in the maps but still lengthen the vectors. The exception
        // leaves through the first call to Data().
        if (m_StagesFilesNames.count(nr) || m_StagesNr.count(file))
            throw std::logic_error("StagesNames: stage " + std::to_string(nr) + " \"" + file + "\" registered twice");
        fileNames.emplace_back(nr, file);
        names.emplace_back(nr, name);
        m_StagesFilesNames[nr] = file;
        m_StagesNames[nr] = name;
        m_StagesNr[file] = nr;
        m_StagesDifficult[nr] = difficulty;
        if (!unlocks.empty()) m_StagesUnlockDurevurido[nr] = std::move(unlocks);
        if (unlockedBy) m_UnlockedByStage[file] = *unlockedBy;
    }

    Table() {
        AddStage(10, "Stage1.0", "Tutorial", 0, {"Icon0_TowRed", "Icon1_TowRB", "Icon5_TowBlue"}, "");
        AddStage(11, "Stage1.1", "Mountain\nSettlement", 0, {"Icon2_MonRN", "Icon6_MonRF", "Icon19_MonBN"}, "Stage1.0");
        AddStage(12, "Stage1.2", "Pudding Rock", 0, {"Icon9_MonRS"}, "Stage1.1");
        AddStage(13, "Stage1.3", "Gubbo Peaks", 0, {}, "BonusStage_Money");
        AddStage(21, "Stage2.1", "Donkey Meadows", 0, {"Icon14_BonEarthquake", "Icon7_BonGold", "Icon18_MonBF"},
                 "BonusStage_Money");
        AddStage(22, "Stage2.2", "Dry Watermelon\nRiverbed", 0,
                 {"Icon4_TowSlow", "Icon8_BonUpgrade", "Icon22_TowBrain"}, "Stage2.1");
        AddStage(23, "Stage2.3", "Mellow Glades", 0, {"Icon15_BonMeteors", "Icon23_TowPig"}, "BonusStage_Meteor");
        AddStage(31, "Stage3.1", "Deer Grove", 1, {"Icon17_MonBS"}, "Stage2.3");
        AddStage(32, "Stage3.2", "Beddington", 1, {"Icon10_TowTesla"}, "Stage3.1");
        AddStage(33, "Stage3.3", "Forestowl", 1, {}, "Stage3.2");
        AddStage(41, "Stage4.1", "Cliffs Of Fun", 1, {"Icon12_BonTornado", "Icon21_TowGen", "Icon3_BonSlow"},
                 "BonusStage_Tornado");
        AddStage(42, "Stage4.2", "Neck Creek", 1, {"Icon20_TowLaser"}, "Stage4.1");
        AddStage(43, "Stage4.3", "Fruit Sherbet\nBridge", 1, {}, "Stage4.2");
        AddStage(44, "Stage4.4", "Stage 4.4", 1, {}, "");
        AddStage(51, "Stage5.1", "Creamy\nWilderness", 2, {"Icon11_TowTwin", "Icon16_BonBuka"}, "Stage4.2");
        AddStage(52, "Stage5.2", "Wonderful\nOasis Of Resting", 2, {}, "Stage5.1");
        AddStage(53, "Stage5.3", "Frosting\nImmensity", 2, {}, "Stage5.2");
        AddStage(61, "Stage6.1", "Blueberry\nPond", 2, {"Icon13_BonCloudillac"}, "BonusStage_Storm");
        AddStage(62, "Stage6.2", "Stream Of\nHappiness", 2, {}, "Stage6.1");
        AddStage(63, "Stage6.3", "Waterfalloid", 2, {}, "Stage6.2");
        AddStage(100, "Stage0.0_testground", "Test Ground", 2);
        AddStage(101, "Stage0.1", "Whipped Cream\nSoft Core", 0, {}, "Stage4.2");
        AddStage(102, "Stage0.2", "Fluffyville", 2, {}, "Stage4.2");
        AddStage(103, "Stage0.3", "Inexhaustible\nJar Of Gubbos", 2, {}, "Stage6.3");
        AddStage(71, "BonusStage_Money", "Fortune Field", 0, {}, "Stage1.2");
        AddStage(72, "BonusStage_Tornado", "Tornado Field", 0, {}, "Stage3.2");
        AddStage(73, "BonusStage_Storm", "Storm Field", 0, {}, "Stage5.2");
        AddStage(74, "BonusStage_Meteor", "Meteor Field", 0, {}, "Stage2.2");
        AddStage(75, "TowerStage_Tesla", "Lightning Stage", 0);
        AddStage(76, "TowerStage_Laser", "Laser Stage", 0);
        AddStage(77, "TowerStage_Twin", "Energy Stage", 0);
        AddStage(78, "TowerStage_General", "Command Stage", 0);
        // Only the keys matter, as IsBonusStage just tests for presence. The tower stages are not
        // entered and so do not count as bonus stages.
        for (const char* bonus : {"BonusStage_Money", "BonusStage_Tornado", "BonusStage_Storm", "BonusStage_Meteor"})
            m_TutorialStages[bonus] = bonus;
    }
};

// A function-local static is built on first use, in a thread-safe way, and lives until the program
// ends, so the references and pointers the lookups return stay valid.
const StagesNames::Table& StagesNames::Data() {
    // Immutable once built.
    static const Table table;
    return table;
}

namespace {

// Finds a key or throws with a message that names it, for example: StagesNames: no stage number
// 999. File names are put in quotes. The result refers into the map, so the map must outlive it;
// here that is the static table.
template <class Map, class Key>
const auto& At(const Map& map, const Key& key, const char* what) {
    auto it = map.find(key);
    if (it == map.end()) {
        std::string k;
        // The choice is made at compile time because std::to_string does not accept a string_view.
        if constexpr (std::is_same_v<Key, int>) k = std::to_string(key);
        else k = "\"" + std::string(key) + "\"";
        throw std::out_of_range(std::string("StagesNames: no stage ") + what + " " + k);
    }
    return it->second;
}

} // namespace

const std::string& StagesNames::GetStageFileName(int stage_nr) {
    return At(Data().m_StagesFilesNames, stage_nr, "number");
}

const std::string& StagesNames::GetStageName(int stage_nr) { return At(Data().m_StagesNames, stage_nr, "number"); }

int StagesNames::GetStageNr(std::string_view strStageFileName) {
    return At(Data().m_StagesNr, strStageFileName, "file");
}

int StagesNames::GetStageDifficult(int stage_nr) { return At(Data().m_StagesDifficult, stage_nr, "number"); }

bool StagesNames::IsStageExist(int nNrStage) { return Data().m_StagesFilesNames.count(nNrStage) > 0; }

const std::vector<StagesNames::StagePair>& StagesNames::GetStageFileNamesEnumerator() { return Data().fileNames; }

const std::vector<StagesNames::StagePair>& StagesNames::GetStageNamesEnumerator() { return Data().names; }

int StagesNames::NumStages() { return static_cast<int>(Data().fileNames.size()); }

int StagesNames::NumGameplayStages() { return NumStages() - NumTutorialStages; }

const std::vector<std::string>* StagesNames::GetUnlockDurevurido(int nStageNr) {
    // Called only for its exception: an unknown number throws, while a known stage that unlocks
    // nothing gives null. Stage 12 yields one entry, stage 13 yields null.
    At(Data().m_StagesFilesNames, nStageNr, "number");
    auto it = Data().m_StagesUnlockDurevurido.find(nStageNr);
    return it == Data().m_StagesUnlockDurevurido.end() ? nullptr : &it->second;
}

const std::vector<std::string>* StagesNames::GetUnlockDurevurido(std::string_view strStageFileName) {
    return GetUnlockDurevurido(GetStageNr(strStageFileName));
}

// Does not throw for an unknown file name; it returns null, the same as for a stage without an
// entry.
const std::string* StagesNames::GetUnlockedBy(std::string_view strStageFileName) {
    auto it = Data().m_UnlockedByStage.find(strStageFileName);
    return it == Data().m_UnlockedByStage.end() ? nullptr : &it->second;
}

bool StagesNames::IsBonusStage(std::string_view strStageFileName) {
    return Data().m_TutorialStages.count(strStageFileName) > 0;
}

bool StagesNames::CheckIsPrevStageCompleted(std::string_view strStageFileName) {
    using Icon = PlanetStageIcon;
    const std::string file(strStageFileName);
    const std::string stateKey = file + ProgressKeys::kStageState;
    // Done before the stage's own status is read below, so the rules work with the corrected
    // value. This fix alone does not make the result false.
    if (IsBonusStage(file) &&
        PlayerPrefsWrapper::GetIntSecure(stateKey, Icon::STAGE_STATE_HIDE) == Icon::STAGE_STATE_PERFECT)
        PlayerPrefsWrapper::SetIntSecure(stateKey, Icon::STAGE_STATE_COMPLETED);

    const std::string* prevFile = GetUnlockedBy(file);
    // Without an unlocking stage there is no chain to check.
    if (!prevFile || prevFile->empty()) return true;
    const std::string prevKey = *prevFile + ProgressKeys::kStageState;
    const int own = PlayerPrefsWrapper::GetIntSecure(stateKey, Icon::STAGE_STATE_HIDE);
    const int prev = PlayerPrefsWrapper::GetIntSecure(prevKey, Icon::STAGE_STATE_HIDE);
    // Lets WAIT_TO_UNLOCK (5) through as settled. Otherwise a waiting stage with a finished
    // predecessor would reach the last rule and report a change on every call.
    if (own < Icon::STAGE_STATE_HIDE || own > Icon::STAGE_STATE_PERFECT) return true;

    // An open stage implies that its predecessor was won. If Stage1.2 is AVAILABLE while Stage1.1
    // is hidden, Stage1.1 becomes PERFECT and the result is false; a later call for Stage1.1 then
    // carries the repair back to Stage1.0.
    if (Icon::IsOpen(own)) {
        if (Icon::IsDone(prev)) return true;
        if (IsBonusStage(*prevFile)) {
            PlayerPrefsWrapper::SetIntSecure(prevKey, Icon::STAGE_STATE_COMPLETED);
        } else {
            // The counter rises with the status and only here. A predecessor already COMPLETED or
            // PERFECT returned above, so no stage is counted twice by repeated calls.
            PlayerPrefsWrapper::SetIntSecure(prevKey, Icon::STAGE_STATE_PERFECT);
            PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kNumPerfectLevels,
                                             PlayerPrefsWrapper::GetIntSecure(ProgressKeys::kNumPerfectLevels, 0) + 1);
        }
        return false;
    }
    // The stage itself is hidden or locked at this point. With Stage1.1 done and Stage1.2 hidden,
    // Stage1.2 becomes WAIT_TO_UNLOCK, and the next call for it returns true.
    if (Icon::IsDone(prev)) {
        PlayerPrefsWrapper::SetIntSecure(stateKey, Icon::STAGE_STATE_WAIT_TO_UNLOCK);
        return false;
    }
    return true;
}
