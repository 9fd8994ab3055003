/*
 * Fills the preference store with starting progress, and later resets it or merges older values
 * into it. Awake does the first fill when the marker key is absent. Both resets wipe the whole
 * store and then call InitFirstTime, which writes just the absent keys, so the wipe has to come
 * first. SaveStore is called by Awake and the two resets; the merging, unlocking and debug methods
 * change entries and leave the saving to their caller.
 */
#include "foundation/InitSaveGame.h"

#include <map>
#include <optional>
#include <vector>

#include "foundation/ProgressKeys.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "frontend/PlanetStageIcon.h"
#include "frontend/StagesNames.h"
#include "services/OXCloudManager.h"
#include "services/OXCloudWrapper.h"
#include "services/OXGameCenterWrapper.h"

namespace {

using Prefs = PlayerPrefsWrapper;
using Icon = PlanetStageIcon;

constexpr const char* kLaunchFirstTime = ProgressKeys::kLaunchFirstTime;
constexpr const char* kNumFinishedGame = ProgressKeys::kNumFinishedGame;
constexpr const char* kMusicEnabled = ProgressKeys::kMusicEnabled;
// InitEngGame reads with this default and writes the result back, so the music entry exists after
// that reset even if it was absent before.
constexpr int kMusicEnabledDefault = 1;

// Score totals and lifetime counters, in the order they are written back.
constexpr const char* kKeptCounters[] = {
    "ox.KW.Monster.KilledScores",
    "ox.KW.Collected.CoinsScores",
    "KW_GEMS_RET",
    "KW_COINS_COLL",
    "KW_BUKA_KILLED",
    "KW_TORNADO_KILLED",
    "KW_METEOR_KILLED",
    "KW_TOTAL_KILLED",
    "ox.KW.Rank.GlobalScores",
};

// Plain device settings kept over the end-of-game reset when present.
constexpr const char* kKeptDeviceSettings[] = {"SelectedLanguage", OXCloudWrapper::kCloudEnabledKey,
                                               OXGameCenterWrapper::kCanceledKey};

// Builds 7 + 9 + 4 + 5 = 25 keys, numbered from 1 and padded to two digits, such as "KW_E01". An
// achievement outside these counts would be lost in InitEngGame, which keeps just the keys listed
// here.
std::vector<std::string> AchievementKeys() {
    struct Group {
        const char* prefix;
        int count;
    };
    constexpr Group kGroups[] = {{"KW_E", 7}, {"KW_M", 9}, {"KW_H", 4}, {"KW_S", 5}};
    std::vector<std::string> keys;
    for (const Group& g : kGroups)
        for (int i = 1; i <= g.count; ++i)
            keys.push_back(std::string(g.prefix) + (i < 10 ? "0" : "") + std::to_string(i));
    return keys;
}

void SaveStore(const char* what) {
    if (!engine::Preferences::Get().Save())
        engine::Log::Error(std::string("InitSaveGame: the ") + what + " could not be saved; it is kept in memory");
}

} // namespace

void InitSaveGame::Describe(engine::TypeBuilder& b) { b.Field("m_bEnableCloud", &InitSaveGame::m_bEnableCloud); }

void InitSaveGame::Awake() {
    if (!Prefs::SecurePrefs::HasKey(kLaunchFirstTime, false)) {
        InitFirstTime();
        SaveStore("first-run progress");
        return;
    }
    // A marker that is there but damaged must not wipe the progress beside it.
    if (Prefs::GetIntSecure(kLaunchFirstTime, -1) == -1 && Prefs::GetIntSecure(kLaunchFirstTime, 0) == 0)
        engine::Log::Error(
            "InitSaveGame: the stored \"LaunchFirstTime\" is not a number; the progress is left as it is",
            gameObject());
}

void InitSaveGame::Start() {
    // Three things must hold: this scene allows it, the cloud setting is on, and a cloud manager
    // exists. Otherwise nothing is switched.
    if (m_bEnableCloud && OXCloudWrapper::CloudEnabled())
        if (OXCloudManager* cloud = OXCloudManager::singleton()) cloud->EnableCloud();
}

void InitSaveGame::InitFirstTime() {
    // A key that is there, readable or not, may be the player's progress: only absent keys are set.
    auto setIfAbsent = [](const std::string& key, int value) {
        if (!Prefs::SecurePrefs::HasKey(key, false)) Prefs::SetIntSecure(key, value);
    };
    const std::string firstStage =
        StagesNames::GetStageFileName(StagesNames::kFirstStageNr) + ProgressKeys::kStageState;
    setIfAbsent(kLaunchFirstTime, 1);
    setIfAbsent(ProgressKeys::kIsSaveGame, 0);
    // Must come before the loop below: the loop skips keys that exist, so the first stage stays
    // AVAILABLE. In the other order it would get HIDE first and this call would change nothing.
    setIfAbsent(firstStage, Icon::STAGE_STATE_AVAILABLE);
    for (const auto& [nr, file] : StagesNames::GetStageFileNamesEnumerator())
        setIfAbsent(file + ProgressKeys::kStageState, Icon::STAGE_STATE_HIDE);
    setIfAbsent(ProgressKeys::kInitVers, 1);
}

void InitSaveGame::StaticClearSave() {
    // Without the wipe InitFirstTime would find the old keys in place and leave the old progress
    // standing.
    engine::Preferences::Get().DeleteAll();
    InitFirstTime();
    SaveStore("cleared progress");
}

void InitSaveGame::InitEngGame() {
    const auto& stages = StagesNames::GetStageFileNamesEnumerator();
    std::vector<int> prevHiScores, hiScores;
    // Scores are collected in the order of the stage list, and the loops that write them back pair
    // them by the same index.
    for (const auto& [nr, file] : stages) {
        prevHiScores.push_back(Prefs::GetIntSecure(file + ProgressKeys::kStagePrevHiScore, 0));
        hiScores.push_back(Prefs::GetIntSecure(file + ProgressKeys::kStageHiScore, 0));
    }
    std::vector<int> counters;
    for (const char* key : kKeptCounters) counters.push_back(Prefs::GetIntSecure(key, 0));
    const int numFinished = Prefs::GetIntSecure(kNumFinishedGame, 0);
    const int music = Prefs::GetInt(kMusicEnabled, kMusicEnabledDefault);
    // Achievement entries are kept as their stored text, whatever they hold.
    std::map<std::string, std::string> achievements;
    // Absent achievements are left out of the map, so the reset doesn't create entries for them.
    for (const std::string& key : AchievementKeys())
        if (Prefs::SecurePrefs::HasKey(key, false)) achievements[key] = Prefs::GetStringSecure(key, "");
    std::map<std::string, PlayerPrefsWrapper::Value> device;
    for (const char* key : kKeptDeviceSettings)
        if (std::optional<PlayerPrefsWrapper::Value> v = Prefs::GetPlainEntry(key)) device[key] = *v;

    // Everything worth keeping must have been read into locals by now. A new value to keep needs a
    // read above this line and a write below InitFirstTime.
    engine::Preferences::Get().DeleteAll();
    InitFirstTime();
    // Belongs after the wipe, which would otherwise remove the unlocked buttons again.
    UnlockButtons();

    // Counters that were absent were read as 0 and are now written as 0.
    for (size_t i = 0; i < counters.size(); ++i) Prefs::SetIntSecure(kKeptCounters[i], counters[i]);
    // The finished game is counted here: an absent entry was read as 0 and becomes 1.
    Prefs::SetIntSecure(kNumFinishedGame, numFinished + 1);
    Prefs::SetInt(kMusicEnabled, music);
    for (size_t i = 0; i < stages.size(); ++i)
        Prefs::SetIntSecure(stages[i].second + ProgressKeys::kStagePrevHiScore, prevHiScores[i]);
    for (size_t i = 0; i < stages.size(); ++i)
        Prefs::SetIntSecure(stages[i].second + ProgressKeys::kStageHiScore, hiScores[i]);
    for (const auto& [key, text] : achievements) Prefs::SetStringSecure(key, text);
    for (const auto& [key, value] : device) Prefs::SetPlainEntry(key, value);
    SaveStore("new game");
}

void InitSaveGame::InitForDebug() {
    // These writes replace whatever is stored, with no wipe before them, so entries not named here
    // keep their values.
    Prefs::SetIntSecure(ProgressKeys::kPlanetAnimStartGame, 1);
    Prefs::SetIntSecure(StagesNames::GetStageFileName(10) + ProgressKeys::kStageState, Icon::STAGE_STATE_HIDE);
    Prefs::SetIntSecure(StagesNames::GetStageFileName(21) + ProgressKeys::kStageState, Icon::STAGE_STATE_PERFECT);
    Prefs::SetIntSecure(StagesNames::GetStageFileName(22) + ProgressKeys::kStageState, Icon::STAGE_STATE_AVAILABLE);
    Prefs::SetIntSecure(StagesNames::GetStageFileName(23) + ProgressKeys::kStageState, Icon::STAGE_STATE_NOT_AVAILABLE);
    Prefs::SetFloatSecure(ProgressKeys::kPlanetRotX, -0.1f);
    Prefs::SetFloatSecure(ProgressKeys::kPlanetRotY, -1.0f);
    Prefs::SetFloatSecure(ProgressKeys::kPlanetRotZ, 0.1f);
    Prefs::SetFloatSecure(ProgressKeys::kPlanetRotAngle, 168.3518f);
    Prefs::SetIntSecure(ProgressKeys::kCurrSelStage, 5);
    Prefs::SetIntSecure(ProgressKeys::kStage22UnlockStory, 1);
}

void InitSaveGame::HandleStage(const std::string& strKey, const std::string& strOldValue) {
    const int oldStatus = Prefs::ParseInt(strOldValue, 0);
    const int stored = Prefs::GetIntSecure(strKey, 0);
    // A status is raised, not lowered. Stored COMPLETED with old PERFECT becomes PERFECT; stored
    // PERFECT with old COMPLETED falls to the last branch and stays. Old AVAILABLE is written just
    // when the stored stage isn't done.
    if (stored != Icon::STAGE_STATE_PERFECT && oldStatus == Icon::STAGE_STATE_PERFECT) {
        Prefs::SetIntSecure(strKey, Icon::STAGE_STATE_PERFECT);
    } else if (stored != Icon::STAGE_STATE_PERFECT && oldStatus == Icon::STAGE_STATE_COMPLETED) {
        Prefs::SetIntSecure(strKey, Icon::STAGE_STATE_COMPLETED);
    } else {
        if (oldStatus == Icon::STAGE_STATE_AVAILABLE && !Icon::IsDone(stored))
            Prefs::SetIntSecure(strKey, Icon::STAGE_STATE_AVAILABLE);
        // Leaves before the follower step, which is meant for a merge that wrote PERFECT or
        // COMPLETED.
        return;
    }
    // A stage that became done opens the stages that hang on it.
    if (strKey == "Stage4.2State") {
        struct Follower {
            const char* stateKey;
            const char* file;
            int perfectToUnlock;
        };
        // Stage4.3 needs 6 perfect levels. The others pass 0, and a count of zero or more is not
        // below 0, so they don't wait.
        constexpr Follower kFollowers[] = {{"Stage4.3State", "Stage4.3", 6},
                                           {"Stage5.1State", "Stage5.1", 0},
                                           {"Stage0.1State", "Stage0.1", 0},
                                           {"Stage0.2State", "Stage0.2", 0}};
        // Followers already done are passed over, because InitStage would recompute their status
        // from gems alone: a COMPLETED stage with no gem entry would drop back.
        for (const Follower& f : kFollowers)
            if (!IsCompleted(f.stateKey)) InitStage(f.file, f.perfectToUnlock);
    } else if (strKey == "BonusStage_MeteorState" && !IsCompleted("Stage2.3State")) {
        InitStage("Stage2.3", 0);
    }
}

bool InitSaveGame::IsCompleted(const std::string& strKey) { return Icon::IsDone(Prefs::GetIntSecure(strKey, 0)); }

// Takes the stage file name without a suffix and adds the suffixes itself, whereas HandleStage and
// IsCompleted take the full "State" key.
void InitSaveGame::InitStage(const std::string& strKey, int nNumPerfectToUnlock) {
    const int gems = Prefs::GetIntSecure(strKey + ProgressKeys::kStageGemHiScore, 0);
    const int perfect = Prefs::GetIntSecure(ProgressKeys::kNumPerfectLevels, 0);
    // For example, Stage4.3 without gems waits at 5 perfect levels and is AVAILABLE at 6; with 4
    // gems it is COMPLETED whatever the count.
    int status = Icon::STAGE_STATE_AVAILABLE;
    if (gems == kMaxStageGems) status = Icon::STAGE_STATE_PERFECT;
    else if (gems > 0) status = Icon::STAGE_STATE_COMPLETED;
    else if (perfect < nNumPerfectToUnlock) status = Icon::STAGE_STATE_WAIT_TO_UNLOCK;
    Prefs::SetIntSecure(strKey + ProgressKeys::kStageState, status);
}

void InitSaveGame::HandleIntTakeBigger(const std::string& strKey, const std::string& strOldValue, int nDefaultVal) {
    const int oldValue = Prefs::ParseInt(strOldValue, 0);
    // Stored 3 against old 7 becomes 7; stored 7 against old 3 stays. When the key is absent and
    // the default is already as large as the old value, nothing is written.
    if (Prefs::GetIntSecure(strKey, nDefaultVal) < oldValue) Prefs::SetIntSecure(strKey, oldValue);
}

void InitSaveGame::UnlockButtons() {
    Prefs::SetIntSecure(ProgressKeys::kUnlockBtnHiScore, 1);
    Prefs::SetIntSecure(ProgressKeys::kUnlockBtnCredits, 1);
    Prefs::SetIntSecure(ProgressKeys::kUnlockBtnMoreGames, 1);
    Prefs::SetIntSecure(ProgressKeys::kNumOpenedMainMenu, kOpenedMainMenuAfterEnd);
}

void InitSaveGame::UnlockLastStage() {
    // Written without a look at the old values, so a repeated call sets the "just unlocked" entry
    // again.
    Prefs::SetIntSecure(ProgressKeys::kCompletedLastStage, 1);
    Prefs::SetIntSecure(ProgressKeys::kJustUnlockedLastStage, 1);
}
