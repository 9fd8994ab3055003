#pragma once

// Every preference key the game stores, in one place, so that the writer and every reader of a key
// use the same text. Progress keys are secure entries (PlayerPrefsWrapper); the device settings are
// plain ones. The texts are the stored format: never change one (a player's progress is under it).
namespace ProgressKeys {

// ---- first run and the whole game ----
inline constexpr const char* kLaunchFirstTime = "LaunchFirstTime"; // 1 once first-run set-up is done
inline constexpr const char* kInitVers = "InitVers1.3";            // 1 once the first-run set-up of this version ran
inline constexpr const char* kNumFinishedGame = "NumFinishedGame"; // times the whole game was finished
inline constexpr const char* kNumPerfectLevels = "NumPerfectLevels";
inline constexpr const char* kTotalGemHiScore = "TotalGemHiScore";
inline constexpr const char* kJustUnlockedGems = "JustUnlockedGems"; // the progress screen has new gems to show
inline constexpr const char* kCompletedTut1 = "CompletedTut1";
inline constexpr const char* kCompletedLastStage = "CompletedLastStage";
inline constexpr const char* kJustUnlockedLastStage = "JustUnlockedLastStage";
inline constexpr const char* kUnlockBtnHiScore = "UnlockBtnHiScore";
inline constexpr const char* kUnlockBtnCredits = "UnlockBtnCredits";
inline constexpr const char* kUnlockBtnMoreGames = "UnlockBtnMoreGames";
inline constexpr const char* kNumOpenedMainMenu = "NumOpenedMainMenu";
inline constexpr const char* kProgressMainMenu = "ProgressMainMenu";
inline constexpr const char* kEncyclopediaEntry = "Durevurido"; // + entry id: 1 once the entry is unlocked

// ---- per stage: the stage's scene file name followed by the suffix ----
inline constexpr const char* kStageState = "State"; // PlanetStageIcon::EStageStatus
inline constexpr const char* kStageHiScore = "HiScore";
inline constexpr const char* kStagePrevHiScore = "PrevHiScore";
inline constexpr const char* kStageGemHiScore = "GemHiScore";
inline constexpr const char* kStageJustFinished = "StageJustFinished";

// ---- the planet screen ----
inline constexpr const char* kPlanetRotX = "PlanetRotX";
inline constexpr const char* kPlanetRotY = "PlanetRotY";
inline constexpr const char* kPlanetRotZ = "PlanetRotZ";
inline constexpr const char* kPlanetRotAngle = "PlanetRotAngle";
inline constexpr const char* kPlanetAnimStartGame = "PlanetAnimStartGame";
inline constexpr const char* kCurrSelStage = "CurrSelStage";
inline constexpr const char* kStage22UnlockStory = "Stage2.2UnlockStory";

// ---- scene routing ----
inline constexpr const char* kLoadingStageName = "LoadingStageName"; // the scene the curtain loads next

// ---- lifetime scores (leaderboards) ----
inline constexpr const char* kGlobalScores = "ox.KW.Rank.GlobalScores";
inline constexpr const char* kKilledScores = "ox.KW.Monster.KilledScores";
inline constexpr const char* kCoinsScores = "ox.KW.Collected.CoinsScores";

// ---- the mid-stage snapshot ----
inline constexpr const char* kIsSaveGame = "IsSaveGame"; // 1 while a snapshot is stored
inline constexpr const char* kSaveGameStageName = "SaveGameStageName";
inline constexpr const char* kIsSaveGameTactical = "IsSaveGame0";
inline constexpr const char* kIsSaveGameSurvival = "IsSaveGame1";
inline constexpr const char* kGameStatusData = "GameStatusData";
inline constexpr const char* kWMCurrentWave = "WMCurrentWave";
inline constexpr const char* kNumOfMonsters = "NumOfMonsters";
inline constexpr const char* kActiveMoster = "ActiveMoster"; // + index
inline constexpr const char* kSaveNumCoins = "SaveNumCoins";
inline constexpr const char* kSaveCoin = "SaveCoin"; // + index
inline constexpr const char* kNumOfFreeGems = "NumOfFreeGems";
inline constexpr const char* kTotActiveGems = "TotActiveGems";

// ---- the debug tools ----
inline constexpr const char* kSpeedUp = "SpeedUp";
inline constexpr const char* kNumBeforeReturn = "NumBeforeReturn";
inline constexpr const char* kBotStartLevel = "BotStartLevel";

// ---- device settings (plain entries) ----
inline constexpr const char* kMusicEnabled = "MusicEnabled";
inline constexpr const char* kSelectedLanguage = "SelectedLanguage";

} // namespace ProgressKeys
