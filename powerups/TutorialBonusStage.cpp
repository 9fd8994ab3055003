/*
 * Runs a timed bonus stage as a state machine, from GREETINGS through CATCH_POWERUP and
 * KILLING_MONSTERS to END_GAME. Closed dialogs drive the page states through EvMessageEndShow,
 * while the timed phase is left only when Update has counted m_fTimeLeft down and calls TimeUp.
 * Game events raise m_nCount and throw replacement items. Subclasses supply the item template and
 * the Rules that switch single steps on or off, and RestartStage brings the machine back to its
 * first page.
 */
#include "powerups/TutorialBonusStage.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "gui/GUICamera.h"
#include "powerups/DialogTimer.h"
#include "powerups/PowerUpManager.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"

namespace {

constexpr float kHalf = 0.5f;

// Looked up afresh on each call; null when there is no GUI camera or it has no timer dialog, so
// callers test the result.
DialogTimer* Timer() {
    const GUICamera* gui = GUICamera::instance.Get();
    return gui ? gui->_CODialogTimer.Get() : nullptr;
}

} // namespace

void TutorialBonusStage::Describe(engine::TypeBuilder& b) {
    TTutorial::Describe(b);
    b.Field("_PlayingTime", &TutorialBonusStage::_PlayingTime);
    b.Field("_InitPos", &TutorialBonusStage::_InitPos);
    b.Field("_TutorialData", &TutorialBonusStage::_TutorialData);
}

void TutorialBonusStage::Subscribe() {
    // Lets TimeLeft() report the full playing time before the countdown has begun.
    m_fTimeLeft = _PlayingTime;
    GameStatus::EventCameraZoomOutEnded += engine::Callback<>(this, &TutorialBonusStage::EvCameraZoomOutEnded);
    DialogGeneral::EventMessageEndShow += engine::Callback<>(this, &TutorialBonusStage::EvMessageEndShow);
    PowerUpManager::EventPowerUpEnded +=
        engine::Callback<PowerUpStage::EPowerUp>(this, &TutorialBonusStage::EvPowerUpEnded);
    PowerUpStage::EventPowerUpLost += engine::Callback<PowerUpStage*>(this, &TutorialBonusStage::EvPowerUpLost);
    PowerUpManager::EventPowerUpCatched +=
        engine::Callback<PowerUpStage::EPowerUp>(this, &TutorialBonusStage::EvPowerUpIgnored);
    // m_nCount has one source per stage, either coins or kills. The coin branch also listens for
    // new coins in order to shorten their life.
    if (rules().countsCoins) {
        Coin::EventCoinPressed += engine::Callback<Coin*>(this, &TutorialBonusStage::EvCoinPressed);
        CoinsManager::EventCoinCreated +=
            engine::Callback<engine::GameObject*>(this, &TutorialBonusStage::EvCoinCreated);
    } else {
        GameStatus::EventMonsterKilled += engine::Callback<Monster*>(this, &TutorialBonusStage::EvMonsterKilled);
    }
}

// Detaches both the coin and the monster handlers without asking rules(), although Subscribe
// attached just one of the two groups.
void TutorialBonusStage::Unsubscribe() {
    GameStatus::EventCameraZoomOutEnded -= engine::Callback<>(this, &TutorialBonusStage::EvCameraZoomOutEnded);
    DialogGeneral::EventMessageEndShow -= engine::Callback<>(this, &TutorialBonusStage::EvMessageEndShow);
    PowerUpManager::EventPowerUpEnded -=
        engine::Callback<PowerUpStage::EPowerUp>(this, &TutorialBonusStage::EvPowerUpEnded);
    PowerUpStage::EventPowerUpLost -= engine::Callback<PowerUpStage*>(this, &TutorialBonusStage::EvPowerUpLost);
    PowerUpManager::EventPowerUpCatched -=
        engine::Callback<PowerUpStage::EPowerUp>(this, &TutorialBonusStage::EvPowerUpIgnored);
    Coin::EventCoinPressed -= engine::Callback<Coin*>(this, &TutorialBonusStage::EvCoinPressed);
    CoinsManager::EventCoinCreated -= engine::Callback<engine::GameObject*>(this, &TutorialBonusStage::EvCoinCreated);
    GameStatus::EventMonsterKilled -= engine::Callback<Monster*>(this, &TutorialBonusStage::EvMonsterKilled);
}

void TutorialBonusStage::Start() {
    if (Level* level = Level::instance.Get()) level->SetIsBonusStage(true);
}

// ---------------------------------------------------------------------------------------------
// Pages

int TutorialBonusStage::IntroPageCount() const {
    const int all = PageCount(Record(_TutorialData, 0));
    // With allIntroPages off, a record of five pages counts as 1 and an empty one as 0.
    return rules().allIntroPages ? all : (all > 0 ? 1 : 0);
}

void TutorialBonusStage::ShowIntroPage(int nPage) {
    const std::string page = Page(Record(_TutorialData, 0), nPage);
    if (page.empty()) return;
    // Pages count from 0, so this is the fifth page. It is reached only when allIntroPages is set,
    // as IntroPageCount otherwise stops at 1.
    if (rules().tiltHint && nPage == kTiltHintPage) {
        // The hint is localized and filled into the localized page, never spliced into its identifier.
        if (GUICamera* gui = GUICamera::instance.Get())
            gui->ShowDialogGeneral(true, page, DialogGeneral::MESSAGE,
                                   std::string(engine::Platform::isDesktop() ? kTiltHintDesktop : kTiltHint));
        return;
    }
    ShowPage(page, DialogGeneral::MESSAGE);
}

void TutorialBonusStage::EvCameraZoomOutEnded() {
    ShowIntroPage(0);
    if (GUICamera* gui = GUICamera::instance.Get()) {
        gui->SetLockBtnSpeedUp(true);
        gui->SetLockBtnFastForward(true);
    }
    if (rules().holdWave0) HoldWave(0, true);
    // The dialog is set to the full time but not started; that happens when the catch page closes.
    if (DialogTimer* timer = Timer()) timer->SetTimer(_PlayingTime);
}

// The event does not say which dialog closed, so the current state alone decides what comes next.
void TutorialBonusStage::EvMessageEndShow() {
    const Rules r = rules();
    switch (m_eCurrState) {
    case GREETINGS:
        ++m_nCurrTutPage;
        // The zoom-out has already shown page 0. With three intro pages, the first two closings
        // bring pages 1 and 2, and the third makes the counter 3 and moves on to the catch page.
        if (m_nCurrTutPage < IntroPageCount()) {
            ShowIntroPage(m_nCurrTutPage);
            return;
        }
        // END_GAME counts its result pages with the same counter, so it must start from 0 again.
        m_nCurrTutPage = 0;
        ShowPage(Page(Record(_TutorialData, 1), 0), DialogGeneral::MESSAGE);
        m_eCurrState = CATCH_POWERUP;
        // Wave 0 is released either here or at the start of the timed phase, depending on
        // releaseAtIntroEnd.
        if (r.holdWave0 && r.releaseAtIntroEnd) HoldWave(0, false);
        return;
    case CATCH_POWERUP:
        if (GUICamera* gui = GUICamera::instance.Get()) gui->ShowDialogTimer(true);
        CreatePowerUp();
        m_eCurrState = KILLING_MONSTERS;
        // The dialog runs beside m_fTimeLeft, which Update counts down itself. Both start from
        // _PlayingTime, but m_fTimeLeft is the one that ends the phase.
        if (DialogTimer* timer = Timer()) timer->Enable(true);
        if (r.holdWave0 && !r.releaseAtIntroEnd) HoldWave(0, false);
        return;
    case KILLING_MONSTERS: return;
    case END_GAME: {
        GameStatus* status = GameStatus::instance.Get();
        // The coin stage has a single result page, so its first closing ends the stage and no
        // monster points are set.
        if (r.countsCoins) {
            if (status) status->EvEndBonusStage();
            return;
        }
        ++m_nCurrTutPage;
        const TutorialData* results = Record(_TutorialData, 2);
        // TimeUp has shown the first result, so counting goes on from 1. With three result pages,
        // pages 1 and 2 follow and the third closing ends the stage.
        if (m_nCurrTutPage >= PageCount(results)) {
            m_nCurrTutPage = 0;
            if (status) {
                // Set before the stage is ended, so that the points are in place by then: 7 kills
                // give 70.
                status->SetMonstersPoints(m_nCount * kPointsPerKill);
                status->EvEndBonusStage();
            }
            return;
        }
        ShowPage(Page(results, m_nCurrTutPage), DialogGeneral::MESSAGE, m_nCount);
        return;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// The timed phase

void TutorialBonusStage::CreatePowerUp() {
    // Without a template, or when instantiating fails, no item appears and the phase simply runs
    // on.
    const auto& t = PowerUpTemplate();
    if (!t) return;
    engine::GameObject* go = engine::World::Current().Instantiate(t->name());
    if (!go) return;
    go->transform()->SetPosition(_InitPos);
    if (PowerUpStage* item = go->GetComponent<PowerUpStage>()) {
        item->SetSplineDir(engine::Vector3::Left());
        item->SetMonsterCarring(nullptr);
    }
    if (CoinsManager* coins = CoinsManager::instance.Get()) coins->AddPowerUp(go);
}

void TutorialBonusStage::Update() {
    if (m_eCurrState != KILLING_MONSTERS) return;
    const Level* level = Level::instance.Get();
    // Returning before either timer is touched is what makes both stand still during a pause.
    if (level && level->StageState() == Level::PAUSE) return;
    const float dt = engine::Time::deltaTime();
    m_fTimeLeft -= dt;
    if (m_fTimeLeft <= 0.0f) TimeUp();
    // TimeSpawnBonus() is 0 unless a subclass overrides it; without the check for a positive
    // interval, an item would be thrown on every frame.
    if (rules().spawnByTimer && TimeSpawnBonus() > 0.0f) {
        m_fTimeSpawnBonus += dt;
        if (m_fTimeSpawnBonus >= TimeSpawnBonus()) {
            // Subtracting keeps the overshoot: with an interval of 5 s and 5.02 s gathered, 0.02 s
            // carries over and the rhythm does not drift.
            m_fTimeSpawnBonus -= TimeSpawnBonus();
            CreatePowerUp();
        }
    }
}

void TutorialBonusStage::TimeUp() {
    // Changed before StopPowerUp, so that an ended or lost event raised by the stop finds the
    // timed phase over and throws no new item.
    m_eCurrState = END_GAME;
    const TutorialData* results = Record(_TutorialData, 2);
    if (results) {
        if (rules().countsCoins) {
            // The comparison is strict: 5 coins fail and 6 win. For kills below, 4 fail and 5 win.
            const bool won = m_nCount > kMinCoinsToWin;
            ShowPage(won ? results->_ToDoSuccess : results->_ToDoFail, DialogGeneral::MESSAGE, m_nCount);
        } else {
            const bool won = m_nCount > kMinKillsToWin;
            ShowPage(won ? Page(results, 0) : results->_ToDoFail, DialogGeneral::MESSAGE, m_nCount);
        }
    }
    StopPowerUp();
    // The level stays in this state until something sets another; RestartStage puts it back to
    // MODE_NORMAL.
    if (Level* level = Level::instance.Get()) level->SetStageState(Level::TUTORIAL);
}

// There is no state check, so kills outside the timed phase count too.
void TutorialBonusStage::EvMonsterKilled(Monster* /*coMonster*/) { ++m_nCount; }

void TutorialBonusStage::EvCoinPressed(Coin* /*coCoin*/) { ++m_nCount; }

void TutorialBonusStage::EvCoinCreated(engine::GameObject* goCoin) {
    Coin* coin = goCoin ? goCoin->GetComponent<Coin>() : nullptr;
    if (!coin) return;
    // The rained coins vanish sooner.
    coin->SetActiveTime(coin->ActiveTime * kHalf);
    // Halved along with the active time, so blinking keeps its share of the coin's life: 4 s with
    // 1 s of blinking becomes 2 s with 0.5 s.
    coin->BlinkingTime *= kHalf;
}

void TutorialBonusStage::EvPowerUpEnded(PowerUpStage::EPowerUp /*ePowerUp*/) {
    if (m_eCurrState == KILLING_MONSTERS && rules().newItemWhenEnded) CreatePowerUp();
}

// Unlike an ended power-up, a lost one is replaced whatever newItemWhenEnded says. While the catch
// page is still pending, the failure page is shown instead.
void TutorialBonusStage::EvPowerUpLost(PowerUpStage* /*coPowerUp*/) {
    if (m_eCurrState == KILLING_MONSTERS) CreatePowerUp();
    else if (m_eCurrState == CATCH_POWERUP)
        if (const TutorialData* catchPage = Record(_TutorialData, 1))
            ShowPage(catchPage->_ToDoFail, DialogGeneral::MESSAGE);
}

// Refills the timer dialog and stops it, since a restart can come in the middle of the countdown.
void TutorialBonusStage::ResetTimer() {
    if (DialogTimer* timer = Timer()) {
        timer->SetTimer(_PlayingTime);
        timer->Enable(false);
    }
}

void TutorialBonusStage::RestartStage() {
    const Rules r = rules();
    if (!r.countsCoins) m_nCurrTutPage = 0;
    if (Level* level = Level::instance.Get()) level->SetStageState(Level::MODE_NORMAL);
    m_eCurrState = GREETINGS;
    m_nCount = 0;
    m_fTimeLeft = _PlayingTime;
    m_fTimeSpawnBonus = 0.0f;
    // The restart shows the first page and holds wave 0 itself, without waiting for another camera
    // zoom-out.
    ShowIntroPage(0);
    if (r.holdWave0) HoldWave(0, true);
    ResetTimer();
}
