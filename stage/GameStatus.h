#pragma once
#include <string>
#include <vector>

#include "foundation/ProgressKeys.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "powerups/PowerUpStage.h"
#include "foundation/Delegate.h"

class Coin;
class GubboBot2;
class Monster;
class Tower;
class Wave;

// The bookkeeping of one stage while it is played: lives, money and the money shown, the money owed
// that has not yet been thrown out as coins (the pending coin value), the five score parts, the
// live monsters and standing towers per colour, the end-of-stage test with its delay, fast forward,
// easy mode and the losses in a row. Monsters, waves, towers, the HUD and coins report to it through
// its Ev operations; it updates its numbers first and then raises the matching class-wide event.
// When the stage is over it runs its virtual EndGame once, which records and scores the stage.
//
// The stage scene carries this class or one of its four forms (bonus, Christmas, endless, tutorial
// stages), which differ only in EndGame. Runs on the logic clock.
class GameStatus : public engine::Component {
public:
    using delegateEvTower = Delegate<Tower*>;
    using delegateEvWave = Delegate<Wave*>;
    using delegateEvMonster = Delegate<Monster*>;
    using delegateEvVoid = Delegate<>;
    using delegateEvBool = Delegate<bool>;

    static constexpr float TIME_BEFORE_DRAW_END_MENU = 4.0f;
    static constexpr float POINTS_PERCENT_TOWERS = 0.9f;
    static constexpr int POINTS_FOR_COINS = 1;
    static constexpr int POINTS_FOR_ALL_GEMS = 10;
    static constexpr int POINTS_FOR_KILLED_ALL_WAVE_MONSTERS = 100;
    static constexpr int POINTS_FOR_EXTRA_TIME = 10;
    static constexpr int m_nMaxTypeMonsters = 3;
    static constexpr int m_nMaxTypeTowers = 3;
    static constexpr int kMaxSpeedUp = 99;
    static constexpr int kMaxFinishedGamesBonus = 3;
    // A stage's money never goes beyond this either way; a stored value outside is bad data.
    static constexpr float kMaxMoney = 1000000.0f;
    // The secure key of the game status's record in a stage snapshot.
    static constexpr const char* kGameStatusDataKey = ProgressKeys::kGameStatusData;
    // The shown money moves this share of the way to the money each logic step and snaps within 1.
    static constexpr float kShownMoneyEase = 0.1f;
    static constexpr float kShownMoneySnap = 1.0f;
    // Half the distance along the path between the two points that give its direction.
    static constexpr float kPathDirectionStep = 0.05f;

    // The stage's numbers, stored whole in a stage snapshot.
    struct PrivateData {
        int m_nCurrentLife = 0;
        int m_nNumWaves = 0;
        int m_nMonstersKilled = 0;
        int m_nCollectedCoins = 0;
        int m_nPointsTime = 0;
        int m_nPointsMonsters = 0;
        int m_nPointsTowers = 0;
        int m_nPointsGems = 0;
        int m_nPointsCoins = 0;
        // Standing towers per Tower::ETowerType.
        std::vector<int> m_tNumTowers = std::vector<int>(m_nMaxTypeTowers, 0);
        // Live monsters per Monster::EMonsterType (slot 2 stays 0).
        std::vector<int> m_tNumMonsters = std::vector<int>(m_nMaxTypeMonsters, 0);
        float m_fCurrentMoney = 0.0f;
        // The money as shown; eases toward m_fCurrentMoney.
        float m_fDestMoney = 0.0f;
        // Logic seconds left before EndGame runs.
        float m_fTimeToDrawEndMenu = 0.0f;
        // Money earned from kills and sales not yet thrown out as coins.
        float m_fCoinValue = 0.0f;

        static void DescribeRecord(engine::RecordBuilder<PrivateData>& b);
    };

    // The game status of the running stage; reads null once it is gone.
    static inline engine::Handle<GameStatus> instance;

    // ---- class-wide events, each raised after the numbers were updated ----
    static inline delegateEvTower EventTowerDropped;
    static inline delegateEvTower EventTowerMenuShowed;
    static inline delegateEvTower EventTowerSold;
    static inline delegateEvTower EventTowerBoughtUpgrade;
    static inline delegateEvTower EventTowerBought;
    static inline delegateEvWave EventWaveActivated;
    static inline delegateEvWave EventWaveStartedEntering;
    static inline delegateEvWave EventWaveDestroid;
    static inline delegateEvMonster EventMonsterReachedEndPath;
    static inline delegateEvMonster EventMonsterCreated;
    static inline delegateEvMonster EventMonsterKilled;
    static inline delegateEvVoid EventCameraZoomOutEnded;
    static inline delegateEvBool EventGamePaused;
    static inline delegateEvVoid EventGameEnded;

    // Drops every listener of the fourteen events (tests).
    static void ClearEvents();

    // Designer-set: the share of a tower's total cost paid back when it is sold.
    float PercentTowerSell = 0.75f;
    // The stage's numbers; the HUD's menus read and write the money here directly.
    PrivateData m_PrivateData;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    // The start-up: lives and money from the stage root, the number of waves, then the logic
    // update is subscribed.
    void Start() override;
    void OnDestroy() override;

    // Closes the stage once its end delay is spent: records and scores it, feeds the achievements
    // and leaderboards, stops the managers and shows the results.
    virtual void EndGame();

    // ---- properties ----
    int CurrentLife() const { return m_PrivateData.m_nCurrentLife; }
    float CurrentMoney() const { return m_PrivateData.m_fCurrentMoney; }
    void SetCurrentMoney(float f) { m_PrivateData.m_fCurrentMoney = f; }
    float DestMoney() const { return m_PrivateData.m_fDestMoney; }
    int TimePoints() const { return m_PrivateData.m_nPointsTime; }
    void SetTimePoints(int n) { m_PrivateData.m_nPointsTime = n; }
    int MonstersPoints() const { return m_PrivateData.m_nPointsMonsters; }
    void SetMonstersPoints(int n) { m_PrivateData.m_nPointsMonsters = n; }
    int CoinsPoints() const { return m_PrivateData.m_nPointsCoins; }
    void SetCoinsPoints(int n) { m_PrivateData.m_nPointsCoins = n; }
    int GemsPoints() const { return m_PrivateData.m_nPointsGems; }
    void SetGemsPoints(int n) { m_PrivateData.m_nPointsGems = n; }
    int TowersPoints() const { return m_PrivateData.m_nPointsTowers; }
    void SetTowersPoints(int n) { m_PrivateData.m_nPointsTowers = n; }
    // The sum of the five score parts.
    int TotalPoints() const;
    bool StartFinished() const { return m_bStartFinished; }
    int SpeedUp() const { return m_nSpeedUp; }
    // Clamped to 0..99.
    void SetSpeedUp(int n);
    // Lives left equal the stage's initial lives.
    bool IsPerfect() const;
    GubboBot2* COGubboBot() const;
    void SetCOGubboBot(GubboBot2* bot);
    bool EasyModeEnabled() const { return m_bEasyModeEnabled; }
    void SetEasyModeEnabled(bool b) { m_bEasyModeEnabled = b; }
    int NumLost() const { return m_nNumLost; }
    void SetNumLost(int n) { m_nNumLost = n; }
    int MonstersKilled() const { return m_PrivateData.m_nMonstersKilled; }
    int CollectedCoins() const { return m_PrivateData.m_nCollectedCoins; }
    float PendingCoinValue() const { return m_PrivateData.m_fCoinValue; }
    float TimeToDrawEndMenu() const { return m_PrivateData.m_fTimeToDrawEndMenu; }
    int NumTowers(int type) const;
    // Whether the screen may turn to either landscape side by itself (off while a power-up
    // steered by tilting runs).
    bool LandscapeAutoRotation() const { return m_bLandscapeAutoRotation; }

    // ---- stored records of the stage (secure, under the stage's scene file name) ----
    // The stage's best score.
    int HiScore() const;
    // Records a score: the old best goes to "PrevHiScore" (once per stage end), a better score
    // becomes the best and raises the global total; the best scores are reported again.
    void SetHiScore(int v);
    // The stage's best score before this result.
    int PrevHiScore() const;
    // The most lives the stage was won with.
    int GemHiscore() const;
    // Records the lives of a won stage: a rise stores the new best, adds the rise to
    // "TotalGemHiScore" and stores it as "JustUnlockedGems"; otherwise "JustUnlockedGems" = 0.
    void SetGemHiscore(int v);
    // Gems newly won by the last finished stage.
    int JustUnlockedGems() const;

    // ---- reports from the other subsystems ----
    void EvClickCoin(Coin* coCoin);
    void EvKillMonster(Monster* monster);
    void EvMonsterReachEndPath(Monster* monster);
    void EvCreateMonster(Monster* monster);
    void EvBuyTower(Tower* tower);
    void EvBuyUpgradeTower(Tower* tower);
    void EvSellTower(Tower* tower);
    // What selling the tower pays: its total cost times PercentTowerSell, the fraction dropped,
    // rounded to a multiple of 10 (halves upward). The sell button shows this amount.
    int TowerSellValue(const Tower& tower) const;
    void EvDropTower(Tower* tower);
    void EvShowTowerMenu(Tower* tower);
    void EvWaveActivated(Wave* coWave);
    void EvWaveStartedEntering(Wave* currWave);
    void EvWaveDestroid(Wave* coWave);
    void EvForcedToEmitt(Wave* coWave);
    void EvCameraZoomOutEnd();
    void EvGamePaused(bool bEnabled);
    // Ends a bonus stage at once; its EndGame follows at the next logic step.
    void EvEndBonusStage();
    void EvPowerUpStarted(PowerUpStage::EPowerUp ePowerUp);
    void EvPowerUpEnded(PowerUpStage::EPowerUp ePowerUp);

    // ---- stage snapshot ----
    // Stores the whole record under "GameStatusData".
    void SaveGame() const;
    // Takes the record stored under "GameStatusData", bounded like anything read from storage:
    // lives 0..the stage's initial lives, money values finite within +-kMaxMoney, the end delay
    // 0..TIME_BEFORE_DRAW_END_MENU, the per-type tables at their fixed sizes; each value put back
    // in range is logged. A missing or unreadable record is logged and the fresh numbers are
    // kept: false.
    bool Load();

    // ---- other operations ----
    // Adds money, doubled while the debug console's casual mode is on.
    void AddMoney(float fValue);
    // The fast-forward toggle: at factor 1 asks for SpeedUp and returns true, otherwise asks for 1
    // and returns false.
    bool ButtonPlayPressed();
    // Live monsters of the colour (0 red, 1 blue); 0 for any other value.
    int GetNumMonsters(int type) const;
    int NumMonsterType(int monsterType) const { return GetNumMonsters(monsterType); }
    float GetPercentSellTower() const { return PercentTowerSell; }
    // The logic seconds the stage waits in END_GAME before EndGame runs.
    void SetTimeBeforeDrawEndGameDialog(float m_fTime) { m_PrivateData.m_fTimeToDrawEndMenu = m_fTime; }
    // Adds (or keeps) the auto-play bot on this object with its two switches, or removes it.
    void EnableBot(bool bEnabled, bool bPlayPerfect, bool bSellTowers);
    // Resets the stage's numbers for a restart.
    virtual void RestartStage();
    // One logic sub-step: the shown money and the end test in MODE_NORMAL; in END_GAME, while no
    // results show, the shown money and the end delay, then EndGame once.
    void LogicUpdate();

protected:
    // What one form of EndGame does; the rows where the stage forms differ.
    struct EndGameRules {
        bool godModeRestoresLives = true;
        bool canBeLost = true;  // false: always recorded as won
        bool recordGems = true; // GemHiscore = lives; otherwise "JustUnlockedGems" = 0
        bool finishedStageAchievement = true;
        bool hasScore = true;
        bool easyModeZeroesScore = true;
        bool fullLivesForScore = false; // lives set to the initial lives after the coin part
        bool scoreGems = true;          // false: the gem part is 0
        bool lifetimeTotals = true;
        bool bonusResults = false;    // DialogEndGame::IsBonusStage
        bool tutorialResults = false; // DialogEndGame::IsTutorial
    };
    void RunEndGame(const EndGameRules& rules);

    // The final score of a won stage: the tower and coin parts are set, then every part is
    // scaled by the lives kept and the finished-games bonus.
    void CalcFinalScore(bool fullLivesAfterCoins, bool scoreGems);
    // Throws out the pending coin value as coins when it reaches the smallest coin.
    void ThrowPendingCoins(const engine::Vector3& vPos, const engine::Vector3& vDir);
    // Stage end test, run each logic step in MODE_NORMAL.
    void CheckEndGame();
    // The shown money's step toward the money.
    void UpdateArcadePoints();
    void SetLives(int nLives);
    int InitLife() const;
    int InitMoney() const;
    // Ends the stage for the managers (coins, gem ring, waves, towers, monsters).
    void EndGameManagers(bool bBonusStage);

    bool m_bStartFinished = false;
    int m_nSpeedUp = 2;
    int m_nNumLost = 0;
    bool m_bEasyModeEnabled = false;
    engine::Handle<GubboBot2> m_COGubboBot;
    float m_fLifePercent = 1.0f;
    int m_nNumFinishedGame = 0;
    bool m_bLandscapeAutoRotation = true;
    // EndGame has run for this end of the stage (it never runs twice for one end).
    bool m_bEndGameDone = false;
    // The best score before this end of the stage is in "PrevHiScore" already.
    bool m_bPrevHiScoreKept = false;
};
