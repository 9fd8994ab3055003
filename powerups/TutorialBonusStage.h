#pragma once
#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "powerups/TTutorial.h"

namespace engine {
class GameObject;
}
class Coin;
class Monster;

// A timed bonus stage around one power-up: the general's intro pages (record 0), a page asking to
// catch the power-up (record 1 page 0), then items of the power-up thrown from _InitPos while a
// countdown of _PlayingTime seconds runs, a new one whenever the last is used up or lost; at the end
// a success or failure page by the count, further result pages, and the end of the bonus stage
// through the game status. The stage counts as a bonus stage from the script's start.
//
// The four scripts (TutorialStormCloud, TutorialTornado, TutorialMeteors, TutorialMoneyRain) differ
// only in the rows of Rules. Record 2: page 0 is the success page, _ToDoFail the failure page,
// pages 1 onwards the further result pages (the count fills "{0}"); the money rain uses record 2's
// _ToDoSuccess with the coin count filled into its localized text. On the steered power-ups' stages
// intro page 4 gets the tilt hint filled in: the desktop's (the arrow keys and the mouse) on a
// desktop, the device's otherwise.
//
// The countdown (and the meteors' spawn timer) run on the engine's frame time and stand still while
// the stage is paused; the fast-forward and next-wave buttons stay locked on these stages.
class TutorialBonusStage : public TTutorial {
public:
    enum EState : int { GREETINGS = 0, CATCH_POWERUP = 1, KILLING_MONSTERS = 2, END_GAME = 3 };

    // Kills above this win (the money rain: coins above kMinCoinsToWin).
    static constexpr int kMinKillsToWin = 4;
    static constexpr int kMinCoinsToWin = 5;
    static constexpr int kPointsPerKill = 10;
    // The intro page that carries the tilt hint, and the hint's two texts.
    static constexpr int kTiltHintPage = 4;
    static constexpr const char* kTiltHint = "ID_TILT_HINT";
    static constexpr const char* kTiltHintDesktop = "ID_TILT_HINT_DESKTOP";

    // ---- designer-set ----
    float _PlayingTime = 30.0f;
    engine::Vector3 _InitPos;
    std::vector<TutorialData> _TutorialData;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;
    void RestartStage() override;

    EState CurrState() const { return m_eCurrState; }
    // Kills (or, on the money rain's stage, coins tapped) since the last restart.
    int Count() const { return m_nCount; }
    float TimeLeft() const { return m_fTimeLeft; }
    int CurrTutPage() const { return m_nCurrTutPage; }
    // The item template the stage throws.
    virtual const std::shared_ptr<engine::Template>& PowerUpTemplate() const = 0;

protected:
    // What one bonus stage does differently.
    struct Rules {
        bool tiltHint = false;         // intro page 4 carries the tilt hint
        bool holdWave0 = true;         // wave 0 waits at the fly-in's end and on restart
        bool releaseAtIntroEnd = true; // false: wave 0 goes when the timed phase starts
        bool allIntroPages = true;     // false: only intro page 0
        bool countsCoins = false;      // coins tapped instead of kills
        bool newItemWhenEnded = true;  // a new item when the power-up ends (else by the timer)
        bool spawnByTimer = false;     // a new item every _TimeSpawnBonus seconds
        PowerUpStage::EPowerUp kind = PowerUpStage::NONE;
    };
    virtual Rules rules() const = 0;
    // Stops the stage's running power-up at the time-up.
    virtual void StopPowerUp() {}
    // The meteors' spawn interval; unused by the others.
    virtual float TimeSpawnBonus() const { return 0.0f; }

    void Subscribe() override;
    void Unsubscribe() override;

private:
    void EvCameraZoomOutEnded();
    void EvMessageEndShow();
    void EvMonsterKilled(Monster* coMonster);
    void EvCoinPressed(Coin* coCoin);
    void EvCoinCreated(engine::GameObject* goCoin);
    void EvPowerUpEnded(PowerUpStage::EPowerUp ePowerUp);
    void EvPowerUpLost(PowerUpStage* coPowerUp);
    void EvPowerUpIgnored(PowerUpStage::EPowerUp /*ePowerUp*/) {}
    void CreatePowerUp();
    void ShowIntroPage(int nPage);
    void TimeUp();
    void ResetTimer();
    int IntroPageCount() const;

    EState m_eCurrState = GREETINGS;
    int m_nCount = 0;
    float m_fTimeLeft = 0.0f;
    float m_fTimeSpawnBonus = 0.0f;
    int m_nCurrTutPage = 0;
};
