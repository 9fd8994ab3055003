#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "powerups/TTutorial.h"

class Coin;
class Monster;
class Tower;
class TowerPlace;
class Wave;

// The script of the game's first stage, "Stage1.0": the general teaches the game step by step while
// waves are held back, opening the tower places and one tower icon at a time, pointing at places,
// coins, towers and the HUD, and locking what the player must not use yet. Eleven states over six
// waves (0 to 5); the stage's last wave ends it, the closing pages (record 7) come, and only then
// the results.
//
// The eight page records: 0 the introduction (pages 0-4) and the task of the first red-blue tower
// (page 5; its _ToDoSuccess once dropped); 1 after wave 0 (page 1 the task to tap the coins, page 2
// about the gem pool); 2 the second red-blue tower (page 1 its task); 3 after wave 1 (page 2 the task
// to open the new monster's help picture); 4 the red tower (page 0; _ToDoSuccess after the next
// kill); 5 selling the first tower (page 4 its task; _ToDoSuccess the task to build a blue tower in
// its place, shown again once built); 6 upgrading it (page 2 its task; _ToDoSuccess after the
// upgrade); 7 the closing pages.
//
// A stage lost in the middle of the lesson brings the results at once (the end delay 0): the lesson
// cannot be left waiting for pages that will never come.
class TutorialFirstStage2 : public TTutorial {
public:
    enum EState : int {
        INTRO = 0,
        WAIT_FOR_RB1 = 1,
        COLLECT_COINS = 2,
        WAIT_FOR_RB2 = 3,
        ICON_NEW_MONSTER = 4,
        WAIT_FOR_R = 5,
        WAIT_FOR_BLUE = 6,
        SELL_TOWER = 7,
        BUILD_BLUE_TOWER = 8,
        ELE_6_BUY_UPGRADE = 9,
        ELE_7_THE_END = 10
    };

    // Coins of this stage lie this long (they never run out).
    static constexpr float kCoinActiveTime = 9000000.0f;
    // The results wait this long for the closing pages.
    static constexpr float kWaitForClosingPages = 900000000.0f;
    // The pause pointer is moved this far from where it is made.
    static inline const engine::Vector3 kPausePointerShift{0.0f, 0.0f, -0.37f};
    // The wave whose emission opens the selling lesson, and the page that ends the upgrade lesson.
    static constexpr int kSellLessonWave = 4;
    static constexpr int kUpgradeDonePage = 8;

    // ---- designer-set ----
    float _BlinkSpeed = 0.0f;
    std::shared_ptr<engine::Template> _TowerPlaceText;
    engine::Vector3 _TextOffset;
    engine::Handle<engine::GameObject> _AnimPlaceTower;
    std::shared_ptr<engine::Template> _AnimPressTower;
    engine::Handle<engine::GameObject> _AnimPressCoin;
    std::shared_ptr<engine::Template> _AnimHealthpool;
    std::shared_ptr<engine::Template> _AnimPause;
    engine::Vector3 _AnimOffsetGemsPool;
    engine::Vector3 _AnimOffsetCoinsHealthPool;
    std::shared_ptr<engine::Template> _TowerRBToUnlock;
    std::shared_ptr<engine::Template> _TowerRToUnlock;
    std::shared_ptr<engine::Template> _TowerBToUnlock;
    engine::Handle<TowerPlace> _TowerPlaceFor1RB;
    engine::Handle<TowerPlace> _TowerPlaceFor2RB;
    engine::Handle<TowerPlace> _TowerPlaceForR;
    std::vector<TutorialData> _TutorialData;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void Update() override;
    void RestartStage() override;

    EState CurrentState() const { return m_eCurrentState; }
    int CurrPage() const { return m_nInitTutPage; }
    int NumCreatedCoins() const { return m_nNumCreatedCoins; }
    Tower* FirstTower() const;

protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    // Events that act whatever the state.
    void EvWaveActivated(Wave* coWave);
    void EvWaveStartedEmiting(Wave* coWave);
    void EvCoinCreated(engine::GameObject* goCoin);
    void EvCoinPressed(Coin* coCoin);
    void EvEndPopUpTowerPlaces();
    void EvGameEnded();
    // Events the states react to.
    void EvMessageEndShow();
    void EvTowerDropped(Tower* coTower);
    void EvWaveDestroid(Wave* coWave);
    void EvMonsterKilled(Monster* coMonster);
    void EvTowerSold(Tower* coTower);
    void EvTowerUpgrade(Tower* coTower);
    void EvDialogEndHidng();
    void EvIgnoredTower(Tower* /*coTower*/) {}
    void EvIgnored() {}

    void MessageEndIntro(int n);
    void MessageEndCollectCoins(int n);
    void MessageEndWaitForRB2(int n);
    void MessageEndIconNewMonster(int n);
    void MessageEndSellTower(int n);
    void MessageEndBuyUpgrade(int n);
    const TutorialData* Rec(size_t n) const { return Record(_TutorialData, n); }
    void Show(size_t record, int page, DialogGeneral::EMessageType eMsgType) const;

    void PutSign(TowerPlace* place) const;
    static void RemoveSign(TowerPlace* place);
    void Blink(TowerPlace* place, float dt);
    static void LockMenu(bool bLock);
    // Only the first tower may be pressed, and it carries the tap pointer.
    void PointAtFirstTower() const;
    void ForgetFirstTowerPointer() const;
    engine::GameObject* MakePointer(const std::shared_ptr<engine::Template>& t, const engine::Vector3& localPos);
    void RemovePointers();

    float m_fBlinkTimer = 0.0f;
    engine::Color m_COColor = engine::Color::White();
    engine::Color m_COTextColor = engine::Color::White();
    bool m_bEnableBlinking = true;
    engine::Handle<engine::GameObject> m_GOAnimPlaceTower;
    engine::Handle<engine::GameObject> m_GOAnimOverHealthPool;
    engine::Handle<engine::GameObject> m_GOAnimCoinsHealthPool;
    engine::Handle<engine::GameObject> m_GOAnimPause;
    engine::Handle<Tower> m_COFirstTower;
    int m_nInitTutPage = 0;
    int m_nNumCreatedCoins = 0;
    EState m_eCurrentState = INTRO;
};
