#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The registry of every stage scene the game knows, built once in a fixed order on first use and
// never changed: for each stage number the scene file name (under which the scene loads and which
// prefixes every stored value of the stage), the display name, the difficulty (0..2), the
// encyclopedia entries it unlocks when won and the stage whose completion unlocks it.
//
// Lookups of a number or file name the table does not hold throw std::out_of_range naming it;
// callers pass only numbers and names taken from the table or from keys written from it.
class StagesNames {
public:
    StagesNames() = delete;

    using StagePair = std::pair<int, std::string>;

    // The stages that are not gameplay stages (test ground, Stage0, bonus, tower stages).
    static constexpr int NumTutorialStages = 14;
    // The stage the first-run set-up opens (the tutorial).
    static constexpr int kFirstStageNr = 10;

    static const std::string& GetStageFileName(int stage_nr);
    static const std::string& GetStageName(int stage_nr);
    static int GetStageNr(std::string_view strStageFileName);
    static int GetStageDifficult(int stage_nr);
    static bool IsStageExist(int nNrStage);
    // (number, scene file name) / (number, display name) in registration order.
    static const std::vector<StagePair>& GetStageFileNamesEnumerator();
    static const std::vector<StagePair>& GetStageNamesEnumerator();
    static int NumStages();
    static int NumGameplayStages();
    // The encyclopedia ids the stage unlocks, in order; null when it unlocks none.
    static const std::vector<std::string>* GetUnlockDurevurido(int nStageNr);
    static const std::vector<std::string>* GetUnlockDurevurido(std::string_view strStageFileName);
    // The scene file name of the stage that unlocks this one: null when the stage has no unlocking
    // entry, "" when its entry is empty.
    static const std::string* GetUnlockedBy(std::string_view strStageFileName);
    static bool IsBonusStage(std::string_view strStageFileName);

    // One repair step of the stored statuses against the unlocking chain for the stage: a bonus
    // stage stored PERFECT becomes COMPLETED; an open stage whose unlocking stage is not done marks
    // that one done (COMPLETED for a bonus stage, else PERFECT, counting "NumPerfectLevels"); a
    // hidden or locked stage whose unlocking stage is done becomes WAIT_TO_UNLOCK. True when the
    // chain rules changed nothing; at most one status changes per step besides the bonus fix.
    static bool CheckIsPrevStageCompleted(std::string_view strStageFileName);

private:
    struct Table;
    static const Table& Data();
};
