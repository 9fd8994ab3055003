#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class TypeBuilder;
}

// The save set-up. When it wakes on a store whose progress was never initialised (no secure
// "LaunchFirstTime") it writes the first-run progress and saves it; when it starts it switches the
// cloud save on if this scene allows it and the player has it on. Its static operations reset the
// progress.
//
// Stored values are secure integers of PlayerPrefsWrapper unless said otherwise; a stage's status
// is the secure integer under its scene file name + "State" (PlanetStageIcon::EStageStatus).
class InitSaveGame : public engine::Component {
public:
    // Whether this scene's set-up may switch the cloud save on.
    bool m_bEnableCloud = false;

    static constexpr int kMaxStageGems = 10;
    static constexpr int kOpenedMainMenuAfterEnd = 4;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;

    // Writes the first-run progress: "LaunchFirstTime" 1, "IsSaveGame" 0, the first stage (number
    // 10) AVAILABLE, every other stage's status HIDE, "InitVers1.3" 1. Each of these is written only
    // when its key is absent, so progress that is there (even when unreadable, or beside a lost
    // marker) is never overwritten. Nothing else is written; nothing is saved.
    static void InitFirstTime();
    // Deletes every entry, plain and secure, runs InitFirstTime and saves it all as one change.
    static void StaticClearSave();
    void ClearSave() { StaticClearSave(); }
    // A new game after the player finished the game. Keeps every stage's "PrevHiScore" and
    // "HiScore", the score and lifetime counters, the achievement entries "KW_E01".."KW_E07",
    // "KW_M01".."KW_M09", "KW_H01".."KW_H04", "KW_S01".."KW_S05", "NumFinishedGame" (+ 1) and the
    // device settings ("MusicEnabled", default 1 when absent; "SelectedLanguage", the cloud switch,
    // the cancelled sign-in flag, each when present); deletes everything else; runs InitFirstTime;
    // unlocks the menu buttons (UnlockButtons). Saved as one change, so a crash leaves either the
    // old progress whole or the new one.
    static void InitEngGame();
    // A fixed progress for debugging.
    static void InitForDebug();
    // Merges an older stage status (text) into the one stored under the "State" key.
    static void HandleStage(const std::string& strKey, const std::string& strOldValue);
    // True when the status stored under the key is COMPLETED or PERFECT.
    static bool IsCompleted(const std::string& strKey);
    // Sets a stage's status from its gem high score: PERFECT at 10 gems, COMPLETED above 0,
    // else WAIT_TO_UNLOCK while "NumPerfectLevels" is below nNumPerfectToUnlock, else AVAILABLE.
    static void InitStage(const std::string& strKey, int nNumPerfectToUnlock);
    // Keeps the larger of the stored integer (default nDefaultVal) and the older value (text).
    static void HandleIntTakeBigger(const std::string& strKey, const std::string& strOldValue, int nDefaultVal);
    // "UnlockBtnHiScore", "UnlockBtnCredits", "UnlockBtnMoreGames" 1 and "NumOpenedMainMenu" 4.
    static void UnlockButtons();
    // "CompletedLastStage" 1 and "JustUnlockedLastStage" 1.
    static void UnlockLastStage();
    // Does nothing.
    static void LoadAchievementsFromPrefs() {}
};
