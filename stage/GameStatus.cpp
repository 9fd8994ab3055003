/*
 * Keeps the running numbers of a stage (lives, money, points, tower and monster counts) and takes
 * the stage through its end. Game objects report what happened through the Ev methods, which
 * update m_PrivateData where needed and then mostly raise an event for listeners. On the logic
 * clock, LogicUpdate eases the shown money and lets CheckEndGame move the Level to END_GAME; after
 * a countdown, EndGame goes through RunEndGame to score the stage, store the records and open the
 * end menu. SaveGame and Load carry m_PrivateData as one record, and Load should follow Start,
 * which sets the lives and adds the initial money.
 */
#include "stage/GameStatus.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "foundation/ProgressKeys.h"
#include "debug/GubboBot2.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Preferences.h"
#include "foundation/ConsoleSwitches.h"
#include "foundation/GubboPrefs.h"
#include "foundation/ManagerInstance.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/SoundManager.h"
#include "frontend/DialogEndGame.h"
#include "frontend/PlanetStageIcon.h"
#include "gui/GUICamera.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "monsters/RNS.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "powerups/PowerUpManager.h"
#include "services/AnalyticsService.h"
#include "services/KWAchievements.h"
#include "services/OXGameCenterWrapper.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"

namespace {
constexpr const char* kMonsterTypeError = "Trzebab dodac obsluge tego potworka. Kontakt z programista konieczny";
constexpr const char* kMonsterEndPathTypeError = "Trzeba dodac obsluge tego potworka. Kontakt z programista konieczny";
constexpr const char* kTowerTypeError = "Trzebab dodac obsluge tej wiezyczki. Kontakt z programista konieczny";
constexpr int kSaleRoundingStep = 10;
constexpr int kSaleRoundUpFrom = 5;

constexpr const char* kGlobalScoresKey = ProgressKeys::kGlobalScores;
constexpr const char* kGlobalLeaderboard = "ox.KW.Rank.Global";
constexpr const char* kStageLeaderboardPrefix = "ox.KW.";
constexpr const char* kKilledScoresKey = ProgressKeys::kKilledScores;
constexpr const char* kKilledLeaderboard = "ox.KW.Monster.Killed";
constexpr const char* kCoinsScoresKey = ProgressKeys::kCoinsScores;
constexpr const char* kCoinsLeaderboard = "ox.KW.Collected.Coins";
constexpr const char* kJustUnlockedGemsKey = ProgressKeys::kJustUnlockedGems;
constexpr const char* kTotalGemHiScoreKey = ProgressKeys::kTotalGemHiScore;

std::string StageName() {
    const Level* level = Level::instance.Get();
    return level ? level->StageName() : std::string();
}

void ReportScore(long long score, const std::string& leaderboard) {
    // Without a game center wrapper the report is dropped; the stored score is not affected.
    if (OXGameCenterWrapper* gc = OXGameCenterWrapper::singleton()) gc->ReportScore(score, leaderboard);
}

// Adds `delta` to a slot of a per-colour count; false (nothing changed) outside the slots.
bool AddToCount(std::vector<int>& counts, int slot, int delta, int& before) {
    // `before` is written only on success. Callers use it to see when a count leaves 0 or returns
    // to it.
    if (slot < 0 || slot >= static_cast<int>(counts.size())) return false;
    before = counts[static_cast<size_t>(slot)];
    counts[static_cast<size_t>(slot)] += delta;
    return true;
}

// Commits the stage's stored records at once, so a crash after the stage end loses none of them.
void CommitRecords() { engine::Preferences::Get().Save(); }
} // namespace

void GameStatus::PrivateData::DescribeRecord(engine::RecordBuilder<PrivateData>& b) {
    // These fields make up the stage snapshot. m_fCoinValue is among them, so money still owed as
    // coins is kept across a save.
    b.Field("m_nCurrentLife", &PrivateData::m_nCurrentLife);
    b.Field("m_nNumWaves", &PrivateData::m_nNumWaves);
    b.Field("m_nMonstersKilled", &PrivateData::m_nMonstersKilled);
    b.Field("m_nCollectedCoins", &PrivateData::m_nCollectedCoins);
    b.Field("m_nPointsTime", &PrivateData::m_nPointsTime);
    b.Field("m_nPointsMonsters", &PrivateData::m_nPointsMonsters);
    b.Field("m_nPointsTowers", &PrivateData::m_nPointsTowers);
    b.Field("m_nPointsGems", &PrivateData::m_nPointsGems);
    b.Field("m_nPointsCoins", &PrivateData::m_nPointsCoins);
    b.Field("m_tNumTowers", &PrivateData::m_tNumTowers);
    b.Field("m_tNumMonsters", &PrivateData::m_tNumMonsters);
    b.Field("m_fCurrentMoney", &PrivateData::m_fCurrentMoney);
    b.Field("m_fDestMoney", &PrivateData::m_fDestMoney);
    b.Field("m_fTimeToDrawEndMenu", &PrivateData::m_fTimeToDrawEndMenu);
    b.Field("m_fCoinValue", &PrivateData::m_fCoinValue);
}

// Removes the listeners of the events this class raises; whoever still needs one has to subscribe
// again afterwards.
void GameStatus::ClearEvents() {
    EventTowerDropped.Clear();
    EventTowerMenuShowed.Clear();
    EventTowerSold.Clear();
    EventTowerBoughtUpgrade.Clear();
    EventTowerBought.Clear();
    EventWaveActivated.Clear();
    EventWaveStartedEntering.Clear();
    EventWaveDestroid.Clear();
    EventMonsterReachedEndPath.Clear();
    EventMonsterCreated.Clear();
    EventMonsterKilled.Clear();
    EventCameraZoomOutEnded.Clear();
    EventGamePaused.Clear();
    EventGameEnded.Clear();
}

void GameStatus::Describe(engine::TypeBuilder& b) { b.Field("PercentTowerSell", &GameStatus::PercentTowerSell); }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameStatus::Awake() {
    ManagerInstance::Register(instance, this);
    m_COGubboBot = GetComponent<GubboBot2>();
    // These events belong to other classes and hold a pointer to this object, so each subscription
    // made here needs its counterpart in OnDestroy.
    Coin::EventCoinPressed += engine::Callback<Coin*>(this, &GameStatus::EvClickCoin);
    Wave::EventForcedToEmitt += engine::Callback<Wave*>(this, &GameStatus::EvForcedToEmitt);
    PowerUpManager::EventPowerUpStarted +=
        engine::Callback<PowerUpStage::EPowerUp>(this, &GameStatus::EvPowerUpStarted);
    PowerUpManager::EventPowerUpEnded += engine::Callback<PowerUpStage::EPowerUp>(this, &GameStatus::EvPowerUpEnded);
    // Read once per stage object; CalcFinalScore turns it into the score multiplier.
    m_nNumFinishedGame = PlayerPrefsWrapper::GetIntSecure(ProgressKeys::kNumFinishedGame, 0);
}

void GameStatus::Start() {
    if (!Level::instance)
        engine::Log::Error("GameStatus: no stage root (Level); the stage's default lives and money are used",
                           gameObject());
    SetLives(InitLife());
    // Added, not assigned, so money credited before Start is kept.
    m_PrivateData.m_fCurrentMoney += static_cast<float>(InitMoney());
    // m_fCurrentMoney is the real balance and m_fDestMoney the value that follows it for display.
    // Starting them equal avoids a count-up at the start of the stage.
    m_PrivateData.m_fDestMoney = m_PrivateData.m_fCurrentMoney;
    if (const WaveManager* waves = WaveManager::instance.Get()) m_PrivateData.m_nNumWaves = waves->NumWaves();
    m_bStartFinished = true;
    // Joined last, so that no logic step runs before lives, money and wave count are set; with 0
    // lives CheckEndGame would end the stage at once.
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &GameStatus::LogicUpdate);
}

void GameStatus::OnDestroy() {
    // Removed although it was added in Start, not in Awake, so the logic clock does not call a
    // destroyed object.
    LogicManager::EventLogicUpdate -= engine::Callback<>(this, &GameStatus::LogicUpdate);
    Coin::EventCoinPressed -= engine::Callback<Coin*>(this, &GameStatus::EvClickCoin);
    Wave::EventForcedToEmitt -= engine::Callback<Wave*>(this, &GameStatus::EvForcedToEmitt);
    PowerUpManager::EventPowerUpStarted -=
        engine::Callback<PowerUpStage::EPowerUp>(this, &GameStatus::EvPowerUpStarted);
    PowerUpManager::EventPowerUpEnded -= engine::Callback<PowerUpStage::EPowerUp>(this, &GameStatus::EvPowerUpEnded);
}

// ---------------------------------------------------------------------------------------------
// Properties

int GameStatus::TotalPoints() const {
    // The parts are taken as they stand: raw while the stage runs, scaled once CalcFinalScore has
    // been through them.
    const PrivateData& d = m_PrivateData;
    return d.m_nPointsTowers + d.m_nPointsCoins + d.m_nPointsGems + d.m_nPointsMonsters + d.m_nPointsTime;
}

// Only stores the choice; the clock keeps its speed until ButtonPlayPressed applies it.
void GameStatus::SetSpeedUp(int n) { m_nSpeedUp = std::clamp(n, 0, kMaxSpeedUp); }

bool GameStatus::IsPerfect() const { return CurrentLife() == InitLife(); }

GubboBot2* GameStatus::COGubboBot() const { return m_COGubboBot.Get(); }

void GameStatus::SetCOGubboBot(GubboBot2* bot) { m_COGubboBot = bot; }

// A type outside the table reads as 0, so callers need no range check of their own.
int GameStatus::NumTowers(int type) const {
    const auto& t = m_PrivateData.m_tNumTowers;
    return type >= 0 && type < static_cast<int>(t.size()) ? t[static_cast<size_t>(type)] : 0;
}

int GameStatus::GetNumMonsters(int type) const {
    const auto& t = m_PrivateData.m_tNumMonsters;
    return type >= 0 && type < static_cast<int>(t.size()) ? t[static_cast<size_t>(type)] : 0;
}

// Without a Level the default is used, so the life ratio and the bounds in Load still have a value
// to work with.
int GameStatus::InitLife() const {
    const Level* level = Level::instance.Get();
    return level ? level->initLife : Level::kDefaultInitLife;
}

int GameStatus::InitMoney() const {
    const Level* level = Level::instance.Get();
    return level ? level->initMoney : Level::kDefaultInitMoney;
}

// Lives stop at 0, so a loss larger than the remaining lives cannot make them negative: 2 lives
// minus 3 gives 0.
void GameStatus::SetLives(int nLives) { m_PrivateData.m_nCurrentLife = std::max(0, nLives); }

// ---------------------------------------------------------------------------------------------
// Stored records

int GameStatus::HiScore() const {
    return PlayerPrefsWrapper::GetIntSecure(StageName() + ProgressKeys::kStageHiScore, 0);
}

int GameStatus::PrevHiScore() const {
    return PlayerPrefsWrapper::GetIntSecure(StageName() + ProgressKeys::kStagePrevHiScore, 0);
}

int GameStatus::GemHiscore() const {
    return PlayerPrefsWrapper::GetIntSecure(StageName() + ProgressKeys::kStageGemHiScore, 0);
}

int GameStatus::JustUnlockedGems() const { return PlayerPrefsWrapper::GetIntSecure(kJustUnlockedGemsKey, 0); }

// Stores a stage score if it beats the record and keeps the global total in step. Only the
// improvement is added to the total: a record raised from 800 to 1000 takes a total of 5000 to
// 5200, so replaying a stage does not count its points twice.
void GameStatus::SetHiScore(int v) {
    const std::string stage = StageName();
    const int old = PlayerPrefsWrapper::GetIntSecure(stage + ProgressKeys::kStageHiScore, 0);
    // A bonus stage records its score twice for one end; "PrevHiScore" keeps the best from
    // before this end.
    if (!m_bPrevHiScoreKept) {
        // Written even when the record is not beaten, and before the new one is stored, so a later
        // comparison sees the best from before this end. CheckEndGame, EvEndBonusStage and
        // RestartStage clear the flag for the next end.
        PlayerPrefsWrapper::SetIntSecure(stage + ProgressKeys::kStagePrevHiScore, old);
        m_bPrevHiScoreKept = true;
    }
    const Level* level = Level::instance.Get();
    const bool bonus = level && level->IsBonusStage();
    if (old < v) {
        PlayerPrefsWrapper::SetIntSecure(stage + ProgressKeys::kStageHiScore, v);
        const int global = PlayerPrefsWrapper::GetIntSecure(kGlobalScoresKey, 0) + (v - old);
        PlayerPrefsWrapper::SetIntSecure(kGlobalScoresKey, global);
        ReportScore(global, kGlobalLeaderboard);
        if (!bonus) ReportScore(v, kStageLeaderboardPrefix + stage);
    } else {
        // Nothing was beaten, so the stored scores are sent again rather than the lower new one.
        // Bonus stages report to the global board only.
        if (!bonus) ReportScore(old, kStageLeaderboardPrefix + stage);
        ReportScore(PlayerPrefsWrapper::GetIntSecure(kGlobalScoresKey, 0), kGlobalLeaderboard);
    }
}

// Stores the best gem result of the stage and how many gems this end added. With a record of 12, a
// result of 17 stores 17 and adds 5 both to the total and to the just-unlocked count; a result of
// 12 or less sets that count to 0.
void GameStatus::SetGemHiscore(int v) {
    const std::string stage = StageName();
    const int old = PlayerPrefsWrapper::GetIntSecure(stage + ProgressKeys::kStageGemHiScore, 0);
    if (old < v) {
        PlayerPrefsWrapper::SetIntSecure(stage + ProgressKeys::kStageGemHiScore, v);
        PlayerPrefsWrapper::SetIntSecure(kTotalGemHiScoreKey,
                                         PlayerPrefsWrapper::GetIntSecure(kTotalGemHiScoreKey, 0) + (v - old));
        PlayerPrefsWrapper::SetIntSecure(kJustUnlockedGemsKey, v - old);
    } else {
        PlayerPrefsWrapper::SetIntSecure(kJustUnlockedGemsKey, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The logic step and the end of the stage

void GameStatus::LogicUpdate() {
    const Level* level = Level::instance.Get();
    if (!level) return;
    switch (level->StageState()) {
    case Level::MODE_NORMAL:
        UpdateArcadePoints();
        CheckEndGame();
        break;
    case Level::END_GAME: {
        const GUICamera* gui = GUICamera::instance.Get();
        // While the menu is open the end state is frozen: neither the shown money nor the
        // countdown moves.
        if (gui && gui->IsEndGameMenuVisible()) break;
        UpdateArcadePoints();
        // The shown money goes on easing after the end has been handled, which is why the flag is
        // tested only here.
        if (m_bEndGameDone) break;
        // The timer is tested before it is reduced, so a timer of 0 ends the stage in this step.
        // With 0.05 left and steps of 0.02 it goes to 0.03, 0.01 and -0.01, and EndGame runs in
        // the fourth step.
        if (m_PrivateData.m_fTimeToDrawEndMenu <= 0.0f) {
            // Set before the call, since EndGame may return without opening the menu when the bot
            // takes over, and would otherwise run again at the next step.
            m_bEndGameDone = true;
            EndGame();
        } else {
            m_PrivateData.m_fTimeToDrawEndMenu -= LogicManager::deltaTime();
        }
        break;
    }
    default: break;
    }
}

void GameStatus::UpdateArcadePoints() {
    PrivateData& d = m_PrivateData;
    if (d.m_fDestMoney == d.m_fCurrentMoney) return;
    // Closes a fixed share of the gap in each logic step: a share of 0.1 would turn a gap of 100
    // into 90, then 81. The steps keep shrinking, so the snap below is what makes the two values
    // equal and lets the early return above take effect.
    d.m_fDestMoney += (d.m_fCurrentMoney - d.m_fDestMoney) * kShownMoneyEase;
    if (std::fabs(d.m_fDestMoney - d.m_fCurrentMoney) <= kShownMoneySnap) d.m_fDestMoney = d.m_fCurrentMoney;
}

void GameStatus::CheckEndGame() {
    Level* level = Level::instance.Get();
    if (!level) return;
    // The stage goes on while lives remain and the level is not complete. In god mode running out
    // of lives does not end it, only completing the level does.
    if ((CurrentLife() > 0 || ConsoleSwitches::current.GodMode) && !level->IsLevelComplited()) return;

    // Set before EventGameEnded is raised, so listeners already see END_GAME. It also takes
    // LogicUpdate out of MODE_NORMAL, so this check does not run again for the same end.
    level->SetStageState(Level::END_GAME);
    m_bEndGameDone = false;
    m_bPrevHiScoreKept = false;
    if (CurrentLife() <= 0) {
        // A loss gets no delay: the next logic step runs EndGame.
        m_PrivateData.m_fTimeToDrawEndMenu = 0.0f;
        // 0 does not beat a stored record, so this only clears the just-unlocked count left by an
        // earlier stage.
        SetGemHiscore(0);
        ++m_nNumLost;
    } else {
        m_PrivateData.m_fTimeToDrawEndMenu = TIME_BEFORE_DRAW_END_MENU;
        m_nNumLost = 0;
        const std::string& stage = level->StageName();
        // Read now, before RunEndGame reaches UpdateStageStatus, so the test sees the state from
        // before this win.
        if (PlayerPrefsWrapper::GetIntSecure(level->StageKey(ProgressKeys::kStageState), 0) ==
            PlanetStageIcon::STAGE_STATE_AVAILABLE) {
            AnalyticsService::LogEvent("Level Completed " + stage);
            AnalyticsService::LogEvent("Level Completed", {{"level", stage}});
        }
    }
    EventGameEnded.Invoke();
}

void GameStatus::EndGame() { RunEndGame(EndGameRules{}); }

// Carries out the end of the stage, with the rules choosing which parts apply. A loss skips stage
// status, gems and score, but still adds to the lifetime totals. The order matters in several
// places: lives are settled before the result is decided, gems are recorded before scoring may
// refill the lives, and the records are committed before control passes to the bot or the menu.
void GameStatus::RunEndGame(const EndGameRules& rules) {
    Level* level = Level::instance.Get();
    if (CoinsManager* coins = CoinsManager::instance.Get()) coins->DeactivateAllCoins();
    // Done before `lost` is worked out, so a god mode stage that ran out of lives is handled as
    // won.
    if (rules.godModeRestoresLives && ConsoleSwitches::current.GodMode) SetLives(InitLife());

    const bool lost = rules.canBeLost && CurrentLife() <= 0;
    if (lost) {
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(SoundManager::STAGE_LOST);
    } else {
        if (level) level->UpdateStageStatus();
        // The gem result is the number of lives left. It must be taken before CalcFinalScore,
        // which can set the lives back to full.
        if (rules.recordGems) SetGemHiscore(CurrentLife());
        else PlayerPrefsWrapper::SetIntSecure(kJustUnlockedGemsKey, 0);
        if (rules.finishedStageAchievement)
            if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvFinishedStage();
        if (rules.hasScore) {
            // With the five parts zeroed the total cannot beat a stored record, yet SetHiScore
            // below still runs, so PrevHiScore is kept up to date.
            if (rules.easyModeZeroesScore && m_bEasyModeEnabled) {
                SetTowersPoints(0);
                SetCoinsPoints(0);
                SetGemsPoints(0);
                SetMonstersPoints(0);
                SetTimePoints(0);
            } else {
                CalcFinalScore(rules.fullLivesForScore, rules.scoreGems);
            }
            SetHiScore(TotalPoints());
        }
    }

    // Counted for won and lost stages alike. The sums are added to the stored totals on each call,
    // so this must run once per end; m_bEndGameDone sees to that in LogicUpdate.
    if (rules.lifetimeTotals) {
        const int killed = PlayerPrefsWrapper::GetIntSecure(kKilledScoresKey, 0) + MonstersKilled();
        PlayerPrefsWrapper::SetIntSecure(kKilledScoresKey, killed);
        ReportScore(killed, kKilledLeaderboard);
        const int coins = PlayerPrefsWrapper::GetIntSecure(kCoinsScoresKey, 0) + CollectedCoins();
        PlayerPrefsWrapper::SetIntSecure(kCoinsScoresKey, coins);
        ReportScore(coins, kCoinsLeaderboard);
    }

    if (PowerUpManager::IsSingletonCreated()) PowerUpManager::singleton()->StopPowerEarthquake();

    GubboBot2* bot = COGubboBot();
    // A bot with tries left takes over after a loss. The speed stays as it is, the managers are
    // not told of an end and no menu opens, hence the early return.
    if (bot && lost && bot->TotalNumTries() < ConsoleSwitches::current.m_nMaxNumTries) {
        CommitRecords();
        bot->EvEndGame();
        return;
    }
    if (bot) {
        // Has to be read before the speed is set back to 1 below, or the bot would remember 1.
        bot->SetPrevSpeed(LogicManager::speedUp());
        bot->SetNextLevelName();
    }
    CommitRecords();
    LogicManager::SetSpeedUp(1);
    EndGameManagers(false);

    // Both dialog flags are set before the menu is shown, so that they are in place when it opens.
    if (rules.bonusResults) DialogEndGame::SetIsBonusStage(true);
    if (rules.tutorialResults) DialogEndGame::SetIsTutorial(true);
    if (GUICamera* gui = GUICamera::instance.Get()) gui->ShowEndGameMenu();
}

// Works out the final points in place. With one finished game (k = 2, if the bonus limit allows
// it) and 15 of 20 lives left, a part of 1000 becomes 2 * 1000 * 0.75 = 1500. Tower and coin
// points are calculated afresh, but gem, monster and time points are scaled from their running
// values, so a second call would scale those twice.
void GameStatus::CalcFinalScore(bool fullLivesAfterCoins, bool scoreGems) {
    PrivateData& d = m_PrivateData;
    const TowerManager* towers = TowerManager::instance.Get();
    const float towersValue = towers ? towers->GetAllTowersValue() : 0.0f;
    d.m_nPointsTowers = engine::Mathf::RoundToInt(towersValue * POINTS_PERCENT_TOWERS);
    // Coin points come from the money still unspent, not from the number of coins collected; a
    // fraction is cut off before multiplying.
    d.m_nPointsCoins = engine::Mathf::TruncToInt(d.m_fCurrentMoney) * POINTS_FOR_COINS;
    // Refilled before the ratio below is taken, which makes it 1 for stages with initial lives.
    if (fullLivesAfterCoins) SetLives(InitLife());
    if (!scoreGems) d.m_nPointsGems = 0;

    // A stage without initial lives counts as won with all of them.
    const int initLife = InitLife();
    m_fLifePercent = initLife > 0 ? static_cast<float>(CurrentLife()) / static_cast<float>(initLife) : 1.0f;
    const float k = static_cast<float>(std::clamp(m_nNumFinishedGame, 0, kMaxFinishedGamesBonus) + 1);
    // Each part is rounded on its own, so the total is exactly the sum of the rounded parts.
    for (int* part : {&d.m_nPointsTowers, &d.m_nPointsCoins, &d.m_nPointsGems, &d.m_nPointsMonsters, &d.m_nPointsTime})
        *part = engine::Mathf::RoundToInt(k * (static_cast<float>(*part) * m_fLifePercent));
}

void GameStatus::EndGameManagers(bool bBonusStage) {
    if (CoinsManager* coins = CoinsManager::instance.Get()) {
        if (bBonusStage) coins->EvEndBonusStage();
        else coins->EvEndGame();
    }
    if (const Level* level = Level::instance.Get())
        if (GemsPool* pool = level->COMainGemsPool()) pool->EvEndGame();
    if (WaveManager* waves = WaveManager::instance.Get()) waves->EvEndGame();
    if (TowerManager* towers = TowerManager::instance.Get()) towers->EvEndGame();
    if (MonsterManager* monsters = MonsterManager::instance.Get()) monsters->EvEndGame();
}

// Ends a bonus stage right away and records the raw points. With the state at END_GAME and the
// timer at 0, the next logic step then runs EndGame as well, unless the menu is already open. If
// that end scores too, a best of 500 followed by 600 and then 900 leaves PrevHiScore at 500, and
// the global total grows by 100 and then 300.
void GameStatus::EvEndBonusStage() {
    Level* level = Level::instance.Get();
    m_bPrevHiScoreKept = false;
    if (level) level->UpdateStageStatus();
    SetGemHiscore(0);
    SetHiScore(TotalPoints());
    if (level) level->SetStageState(Level::END_GAME);
    m_bEndGameDone = false;
    m_PrivateData.m_fTimeToDrawEndMenu = 0.0f;
    if (PowerUpManager::IsSingletonCreated()) PowerUpManager::singleton()->StopPowerEarthquake();
    LogicManager::SetSpeedUp(1);
    // Passing true makes the coins manager drop the coins that are still collectable, which an
    // ordinary end does not ask for.
    EndGameManagers(true);
    CommitRecords();
}

// ---------------------------------------------------------------------------------------------
// Reports

void GameStatus::ThrowPendingCoins(const engine::Vector3& vPos, const engine::Vector3& vDir) {
    CoinsManager* coins = CoinsManager::instance.Get();
    // Amounts below one smallest coin wait in m_fCoinValue, as does everything while there is no
    // coins manager. With a smallest coin of 10, a reward of 7 throws nothing; another 6 makes 13,
    // of which 10 is thrown and 3 stays.
    if (!coins || m_PrivateData.m_fCoinValue < coins->_CoinValue) return;
    // Only the value really placed is taken off, so a coin that could not be made is still owed at
    // the next throw.
    m_PrivateData.m_fCoinValue -= coins->CreateCoins(vPos, vDir, m_PrivateData.m_fCoinValue);
}

void GameStatus::EvClickCoin(Coin* coCoin) {
    if (!coCoin) return;
    ++m_PrivateData.m_nCollectedCoins;
    AddMoney(coCoin->Money());
}

void GameStatus::AddMoney(float fValue) {
    // Casual mode doubles money as it is credited, not the coin itself, so the value thrown and
    // the number of coins stay the same.
    if (ConsoleSwitches::current._CasualMode) fValue *= 2.0f;
    m_PrivateData.m_fCurrentMoney += fValue;
}

// Pays out a killed monster, drops the item it carried and updates the counts. The money goes out
// as coins and reaches the balance only when they are pressed. The monster must still be intact
// here, since its path, position and item are read.
void GameStatus::EvKillMonster(Monster* monster) {
    if (!monster) return;
    engine::Vector3 dir = engine::Vector3::Forward();
    if (const RNS* spline = monster->Spline()) {
        const float t = monster->SplinePos();
        // The path direction is the line between a point slightly behind the monster and one
        // slightly ahead. At the start of the path the rear point is held at 0. Without a path the
        // forward direction stands in.
        dir = spline->GetPosition(t + kPathDirectionStep) - spline->GetPosition(std::max(0.0f, t - kPathDirectionStep));
    }
    const engine::Vector3 pos = monster->Position();
    m_PrivateData.m_fCoinValue += monster->MonsterDestroyMoney();
    ThrowPendingCoins(pos, dir);

    if (const auto& item = monster->GOPowerUp()) {
        if (engine::GameObject* go = engine::World::Current().Instantiate(item->name())) {
            go->transform()->SetPosition(pos);
            if (PowerUpStage* powerUp = go->GetComponent<PowerUpStage>()) {
                // The item gets the reverse of the direction given to the coins.
                powerUp->SetSplineDir(-dir);
                powerUp->SetMonsterCarring(monster);
            }
            if (CoinsManager* coins = CoinsManager::instance.Get()) coins->AddPowerUp(go);
        }
    }

    int before = 0;
    if (!AddToCount(m_PrivateData.m_tNumMonsters, monster->MonsterType, -1, before))
        engine::Log::Error(kMonsterTypeError, gameObject());
    else if (before - 1 == 0)
        if (TowerManager* towers = TowerManager::instance.Get()) towers->SetTowersSleep();
    ++m_PrivateData.m_nMonstersKilled;
    // Raised after the numbers are updated, so listeners read the counts with this monster already
    // included.
    EventMonsterKilled.Invoke(monster);
}

void GameStatus::EvMonsterReachEndPath(Monster* monster) {
    if (!monster) return;
    // Each held gem costs one life, and only for a monster whose DestArmor is above 0. Unlike a
    // kill, this pays no money and leaves the kill count alone; if the lives reach 0, CheckEndGame
    // picks it up at the next logic step.
    if (monster->DestArmor() > 0.0f && monster->NumHoldingGems() > 0)
        SetLives(CurrentLife() - monster->NumHoldingGems());
    int before = 0;
    if (!AddToCount(m_PrivateData.m_tNumMonsters, monster->MonsterType, -1, before))
        engine::Log::Error(kMonsterEndPathTypeError, gameObject());
    else if (before - 1 == 0)
        if (TowerManager* towers = TowerManager::instance.Get()) towers->SetTowersSleep();
    EventMonsterReachedEndPath.Invoke(monster);
}

void GameStatus::EvCreateMonster(Monster* monster) {
    if (!monster) return;
    int before = 0;
    if (!AddToCount(m_PrivateData.m_tNumMonsters, monster->MonsterType, 1, before))
        engine::Log::Error(kMonsterTypeError, gameObject());
    else if (before == 0)
        if (TowerManager* towers = TowerManager::instance.Get()) towers->SetTowersWakeUp();
    EventMonsterCreated.Invoke(monster);
}

void GameStatus::EvBuyTower(Tower* tower) {
    if (!tower) return;
    // The price is taken without comparing it to the balance, so the caller has to decide
    // beforehand whether the tower can be afforded.
    m_PrivateData.m_fCurrentMoney -= static_cast<float>(tower->TowerValue());
    int before = 0;
    if (!AddToCount(m_PrivateData.m_tNumTowers, tower->TowerType(), 1, before))
        engine::Log::Error(kTowerTypeError, gameObject());
    EventTowerBought.Invoke(tower);
}

void GameStatus::EvBuyUpgradeTower(Tower* tower) {
    if (!tower) return;
    // Only the cost is booked: an upgrade adds no tower, so the count per type stays as it is.
    m_PrivateData.m_fCurrentMoney -= static_cast<float>(tower->UpgradeCost());
    EventTowerBoughtUpgrade.Invoke(tower);
}

int GameStatus::TowerSellValue(const Tower& tower) const {
    // Rounds the refund to the nearest ten, with a rest of 5 going up: 104 has rest 4 and gives
    // 100, while 105 has rest 5 and becomes 115 - 5 = 110.
    int v = engine::Mathf::TruncToInt(static_cast<float>(tower.TotalCost()) * PercentTowerSell);
    const int r = v % kSaleRoundingStep;
    if (r >= kSaleRoundUpFrom) v += kSaleRoundingStep;
    return v - r;
}

void GameStatus::EvSellTower(Tower* tower) {
    if (!tower) return;
    // The refund is thrown as coins from the tower's place, not credited directly, so the tower
    // must still exist when this is called.
    m_PrivateData.m_fCoinValue += static_cast<float>(TowerSellValue(*tower));
    ThrowPendingCoins(tower->transform()->position(), engine::Vector3::Forward());
    int before = 0;
    if (!AddToCount(m_PrivateData.m_tNumTowers, tower->TowerType(), -1, before))
        engine::Log::Error(kTowerTypeError, gameObject());
    EventTowerSold.Invoke(tower);
}

void GameStatus::EvDropTower(Tower* tower) { EventTowerDropped.Invoke(tower); }

void GameStatus::EvShowTowerMenu(Tower* tower) { EventTowerMenuShowed.Invoke(tower); }

void GameStatus::EvWaveActivated(Wave* coWave) { EventWaveActivated.Invoke(coWave); }

void GameStatus::EvWaveStartedEntering(Wave* currWave) { EventWaveStartedEntering.Invoke(currWave); }

void GameStatus::EvWaveDestroid(Wave* coWave) {
    if (coWave) {
        // Uses the lives at the moment the wave is gone, so lives lost later do not change what
        // this wave added. A null wave adds no points, but the event is still raised.
        m_PrivateData.m_nPointsGems += CurrentLife() * POINTS_FOR_ALL_GEMS;
        m_PrivateData.m_nPointsMonsters += engine::Mathf::RoundToInt(
            coWave->PercentKilled() * static_cast<float>(POINTS_FOR_KILLED_ALL_WAVE_MONSTERS));
    }
    EventWaveDestroid.Invoke(coWave);
}

void GameStatus::EvForcedToEmitt(Wave* coWave) {
    if (!coWave) return;
    // Rewards calling a wave early: the entering time it reports is turned into points, with the
    // fraction cut off.
    m_PrivateData.m_nPointsTime +=
        engine::Mathf::TruncToInt(coWave->EnteringTimeToReachEndPath() * static_cast<float>(POINTS_FOR_EXTRA_TIME));
}

void GameStatus::EvCameraZoomOutEnd() {
    // The Level is told first, so listeners of the event find it already informed.
    if (Level* level = Level::instance.Get()) level->EvCameraZoomOutEnded();
    EventCameraZoomOutEnded.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Stage snapshot

void GameStatus::SaveGame() const { GubboPrefs::SaveObject(kGameStatusDataKey, &m_PrivateData); }

namespace {
// A stored float put into [lo, hi]: a value outside (or not finite) is logged naming the field.
float BoundedStored(float v, float lo, float hi, const char* field, const engine::GameObject* ctx) {
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    // A value that is not finite becomes 0, because std::clamp would return NaN unchanged. This
    // needs bounds that include 0, as those passed by Load do. Within 0..3, a stored 5 becomes 3
    // and -1 becomes 0.
    const float bounded = std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
    engine::Log::Error(std::string("GameStatus snapshot: \"") + GameStatus::kGameStatusDataKey + "\" holds " + field +
                           " = " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                           "; " + std::to_string(bounded) + " is used",
                       ctx);
    return bounded;
}
} // namespace

bool GameStatus::Load() {
    // All repairs are made on this local copy, and m_PrivateData is replaced only at the end, so
    // an unreadable record leaves the stage as Start set it up.
    std::optional<PrivateData> record = GubboPrefs::LoadObject<PrivateData>(kGameStatusDataKey);
    if (!record) {
        engine::Log::Error(std::string("GameStatus snapshot: no readable record under \"") + kGameStatusDataKey +
                               "\"; the stage keeps its fresh numbers",
                           gameObject());
        return false;
    }
    PrivateData& r = *record;
    const engine::GameObject* ctx = gameObject();
    if (r.m_tNumTowers.size() != static_cast<size_t>(m_nMaxTypeTowers) ||
        r.m_tNumMonsters.size() != static_cast<size_t>(m_nMaxTypeMonsters)) {
        engine::Log::Error(std::string("GameStatus snapshot: the record under \"") + kGameStatusDataKey +
                               "\" has tables of the wrong size; they are resized",
                           ctx);
        // Entries that fit keep their values, missing ones become 0 and surplus ones are cut off.
        r.m_tNumTowers.resize(static_cast<size_t>(m_nMaxTypeTowers), 0);
        r.m_tNumMonsters.resize(static_cast<size_t>(m_nMaxTypeMonsters), 0);
    }
    // Held at 0 or above because std::clamp needs a lower bound that does not exceed the upper
    // one.
    const int initLife = std::max(InitLife(), 0);
    // More lives than the stage starts with would push the life ratio in CalcFinalScore above 1
    // and inflate the score.
    if (r.m_nCurrentLife < 0 || r.m_nCurrentLife > initLife) {
        const int bounded = std::clamp(r.m_nCurrentLife, 0, initLife);
        engine::Log::Error(std::string("GameStatus snapshot: \"") + kGameStatusDataKey +
                               "\" holds m_nCurrentLife = " + std::to_string(r.m_nCurrentLife) + ", outside 0.." +
                               std::to_string(initLife) + "; " + std::to_string(bounded) + " is used",
                           ctx);
        r.m_nCurrentLife = bounded;
    }
    r.m_fCurrentMoney = BoundedStored(r.m_fCurrentMoney, -kMaxMoney, kMaxMoney, "m_fCurrentMoney", ctx);
    r.m_fDestMoney = BoundedStored(r.m_fDestMoney, -kMaxMoney, kMaxMoney, "m_fDestMoney", ctx);
    r.m_fCoinValue = BoundedStored(r.m_fCoinValue, -kMaxMoney, kMaxMoney, "m_fCoinValue", ctx);
    // The bound keeps a damaged record from delaying the end menu longer than a normal win does.
    r.m_fTimeToDrawEndMenu =
        BoundedStored(r.m_fTimeToDrawEndMenu, 0.0f, TIME_BEFORE_DRAW_END_MENU, "m_fTimeToDrawEndMenu", ctx);
    m_PrivateData = std::move(r);
    return true;
}

void GameStatus::EvGamePaused(bool bEnabled) { EventGamePaused.Invoke(bEnabled); }

void GameStatus::EvPowerUpStarted(PowerUpStage::EPowerUp ePowerUp) {
    // Auto rotation is off from the start of a storm cloud or tornado until EvPowerUpEnded reports
    // one of them; RestartStage also turns it back on.
    if (ePowerUp == PowerUpStage::STORM_CLOUD || ePowerUp == PowerUpStage::TORNADO) m_bLandscapeAutoRotation = false;
}

void GameStatus::EvPowerUpEnded(PowerUpStage::EPowerUp ePowerUp) {
    if (ePowerUp == PowerUpStage::STORM_CLOUD || ePowerUp == PowerUpStage::TORNADO) m_bLandscapeAutoRotation = true;
}

// ---------------------------------------------------------------------------------------------
// Other operations

bool GameStatus::ButtonPlayPressed() {
    // Switches between normal speed and the one chosen with SetSpeedUp, and returns true when the
    // chosen speed was applied. From a speed other than 1, a press leads back to 1.
    if (LogicManager::speedUp() == 1) {
        LogicManager::SetSpeedUp(m_nSpeedUp);
        return true;
    }
    LogicManager::SetSpeedUp(1);
    return false;
}

void GameStatus::EnableBot(bool bEnabled, bool bPlayPerfect, bool bSellTowers) {
    GubboBot2* bot = GetComponent<GubboBot2>();
    if (bEnabled) {
        // An existing bot is reused and only gets the new settings, so enabling twice does not add
        // a second one.
        if (!bot) bot = gameObject()->AddComponent<GubboBot2>();
        bot->_PlayPerfect = bPlayPerfect;
        bot->_SellTowers = bSellTowers;
        m_COGubboBot = bot;
    } else {
        if (bot) engine::World::Current().Destroy(bot);
        // Cleared right here, so RunEndGame no longer takes the bot's path.
        m_COGubboBot.Reset();
    }
}

// Puts the numbers back to a fresh stage without recreating this object. m_fDestMoney is left
// alone, so the shown money eases over to the new balance.
void GameStatus::RestartStage() {
    PlayerPrefsWrapper::SetIntSecure(ProgressKeys::kIsSaveGame, 0);
    SetLives(InitLife());
    PrivateData& d = m_PrivateData;
    // Assigned here, whereas Start adds, because the balance of the abandoned attempt must not
    // carry over.
    d.m_fCurrentMoney = static_cast<float>(InitMoney());
    d.m_nPointsTime = d.m_nPointsMonsters = d.m_nPointsTowers = d.m_nPointsGems = d.m_nPointsCoins = 0;
    d.m_nMonstersKilled = 0;
    d.m_nCollectedCoins = 0;
    // Filled, not cleared, so the tables keep the size that the range checks and Load rely on.
    std::fill(d.m_tNumMonsters.begin(), d.m_tNumMonsters.end(), 0);
    std::fill(d.m_tNumTowers.begin(), d.m_tNumTowers.end(), 0);
    m_bLandscapeAutoRotation = true;
    const ConsoleSwitches& console = ConsoleSwitches::current;
    // Doubled before the extra money is added, so the extra is not doubled: 500 becomes 1000 plus
    // the extra.
    if (console._CasualMode) d.m_fCurrentMoney *= 2.0f;
    if (console._AddExtraMoney) d.m_fCurrentMoney += static_cast<float>(ConsoleSwitches::kExtraMoney);
    m_bEndGameDone = false;
    m_bPrevHiScoreKept = false;
}
