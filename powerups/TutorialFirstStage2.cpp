/*
 * Leads the player through a first stage as a chain of lessons: building a tower, collecting
 * coins, a second tower, a new monster, another tower kind, selling, rebuilding and upgrading.
 * m_eCurrentState names the lesson and m_nInitTutPage the page within it. Closed dialogs turn
 * pages through EvMessageEndShow and its MessageEnd helpers, while game events such as a dropped
 * tower or a destroyed wave complete a task or open the next lesson. Waves are held and released
 * one by one, so that monsters do not run ahead of the text. RestartStage clears all of this, and
 * the next activation of wave 0 begins again.
 */
#include "powerups/TutorialFirstStage2.h"

#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerSelect.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "powerups/DialogTutorial.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "towers/Tower.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"

namespace {

GUICamera* Gui() { return GUICamera::instance.Get(); }

// Returns -1 without a wave manager, which cannot be mistaken for wave 0.
int CurrWaveIndex() {
    const WaveManager* waves = WaveManager::instance.Get();
    return waves ? waves->CurrWaveIndex() : -1;
}

// Takes the handle by reference and resets it, so a second call finds nothing to destroy. That
// lets RemovePointers run at any point of the lesson.
void Destroy(engine::Handle<engine::GameObject>& h) {
    if (engine::GameObject* go = h.Get()) engine::World::Current().Destroy(go);
    h.Reset();
}

} // namespace

void TutorialFirstStage2::Describe(engine::TypeBuilder& b) {
    TTutorial::Describe(b);
    b.Field("_BlinkSpeed", &TutorialFirstStage2::_BlinkSpeed);
    b.Field("_TowerPlaceText", &TutorialFirstStage2::_TowerPlaceText);
    b.Field("_TextOffset", &TutorialFirstStage2::_TextOffset);
    b.Field("_AnimPlaceTower", &TutorialFirstStage2::_AnimPlaceTower);
    b.Field("_AnimPressTower", &TutorialFirstStage2::_AnimPressTower);
    b.Field("_AnimPressCoin", &TutorialFirstStage2::_AnimPressCoin);
    b.Field("_AnimHealthpool", &TutorialFirstStage2::_AnimHealthpool);
    b.Field("_AnimPause", &TutorialFirstStage2::_AnimPause);
    b.Field("_AnimOffsetGemsPool", &TutorialFirstStage2::_AnimOffsetGemsPool);
    b.Field("_AnimOffsetCoinsHealthPool", &TutorialFirstStage2::_AnimOffsetCoinsHealthPool);
    b.Field("_TowerRBToUnlock", &TutorialFirstStage2::_TowerRBToUnlock);
    b.Field("_TowerRToUnlock", &TutorialFirstStage2::_TowerRToUnlock);
    b.Field("_TowerBToUnlock", &TutorialFirstStage2::_TowerBToUnlock);
    b.Field("_TowerPlaceFor1RB", &TutorialFirstStage2::_TowerPlaceFor1RB);
    b.Field("_TowerPlaceFor2RB", &TutorialFirstStage2::_TowerPlaceFor2RB);
    b.Field("_TowerPlaceForR", &TutorialFirstStage2::_TowerPlaceForR);
    // Record numbers are fixed in the code: 0 intro and first tower, 1 coins, 2 second tower, 3
    // new monster, 4 the tower from _TowerRToUnlock, 5 selling and rebuilding, 6 upgrade, 7
    // closing pages. Reordering the records would attach texts to the wrong lessons.
    b.Field("_TutorialData", &TutorialFirstStage2::_TutorialData);
}

// Both objects are patterns set up in the scene. They are hidden here, and the place pointer is
// later copied, with the copy switched on.
void TutorialFirstStage2::Awake() {
    if (engine::GameObject* pointer = _AnimPlaceTower.Get()) pointer->SetActive(false);
    if (engine::GameObject* pointer = _AnimPressCoin.Get()) pointer->SetActive(false);
    TTutorial::Awake();
}

void TutorialFirstStage2::Start() {
    if (Level* level = Level::instance.Get()) level->SetIsBonusStage(true);
    // The places must not pop up by themselves, because the intro triggers this with ActivatePopUp
    // once its explanations are done.
    if (TowerPlaceManager* places = TowerPlaceManager::instance.Get()) places->SetAutoEnablePopUp(false);
}

// Each callback is bound to this object, so an event added here also needs its line in
// Unsubscribe.
void TutorialFirstStage2::Subscribe() {
    Coin::EventCoinPressed += engine::Callback<Coin*>(this, &TutorialFirstStage2::EvCoinPressed);
    CoinsManager::EventCoinCreated += engine::Callback<engine::GameObject*>(this, &TutorialFirstStage2::EvCoinCreated);
    GameStatus::EventTowerDropped += engine::Callback<Tower*>(this, &TutorialFirstStage2::EvTowerDropped);
    GameStatus::EventTowerMenuShowed += engine::Callback<Tower*>(this, &TutorialFirstStage2::EvIgnoredTower);
    GameStatus::EventCameraZoomOutEnded += engine::Callback<>(this, &TutorialFirstStage2::EvIgnored);
    GameStatus::EventWaveActivated += engine::Callback<Wave*>(this, &TutorialFirstStage2::EvWaveActivated);
    GameStatus::EventGameEnded += engine::Callback<>(this, &TutorialFirstStage2::EvGameEnded);
    GameStatus::EventWaveDestroid += engine::Callback<Wave*>(this, &TutorialFirstStage2::EvWaveDestroid);
    GameStatus::EventMonsterKilled += engine::Callback<Monster*>(this, &TutorialFirstStage2::EvMonsterKilled);
    GameStatus::EventTowerSold += engine::Callback<Tower*>(this, &TutorialFirstStage2::EvTowerSold);
    Tower::EventTowerUpgrade += engine::Callback<Tower*>(this, &TutorialFirstStage2::EvTowerUpgrade);
    DialogGeneral::EventMessageEndShow += engine::Callback<>(this, &TutorialFirstStage2::EvMessageEndShow);
    DialogTutorial::EventDialogEndHidng += engine::Callback<>(this, &TutorialFirstStage2::EvDialogEndHidng);
    TowerPlaceManager::EventEndPopUpTowerPlaces +=
        engine::Callback<>(this, &TutorialFirstStage2::EvEndPopUpTowerPlaces);
    Wave::EventWaveStartedEmiting += engine::Callback<Wave*>(this, &TutorialFirstStage2::EvWaveStartedEmiting);
}

void TutorialFirstStage2::Unsubscribe() {
    Coin::EventCoinPressed -= engine::Callback<Coin*>(this, &TutorialFirstStage2::EvCoinPressed);
    CoinsManager::EventCoinCreated -= engine::Callback<engine::GameObject*>(this, &TutorialFirstStage2::EvCoinCreated);
    GameStatus::EventTowerDropped -= engine::Callback<Tower*>(this, &TutorialFirstStage2::EvTowerDropped);
    GameStatus::EventTowerMenuShowed -= engine::Callback<Tower*>(this, &TutorialFirstStage2::EvIgnoredTower);
    GameStatus::EventCameraZoomOutEnded -= engine::Callback<>(this, &TutorialFirstStage2::EvIgnored);
    GameStatus::EventWaveActivated -= engine::Callback<Wave*>(this, &TutorialFirstStage2::EvWaveActivated);
    GameStatus::EventGameEnded -= engine::Callback<>(this, &TutorialFirstStage2::EvGameEnded);
    GameStatus::EventWaveDestroid -= engine::Callback<Wave*>(this, &TutorialFirstStage2::EvWaveDestroid);
    GameStatus::EventMonsterKilled -= engine::Callback<Monster*>(this, &TutorialFirstStage2::EvMonsterKilled);
    GameStatus::EventTowerSold -= engine::Callback<Tower*>(this, &TutorialFirstStage2::EvTowerSold);
    Tower::EventTowerUpgrade -= engine::Callback<Tower*>(this, &TutorialFirstStage2::EvTowerUpgrade);
    DialogGeneral::EventMessageEndShow -= engine::Callback<>(this, &TutorialFirstStage2::EvMessageEndShow);
    DialogTutorial::EventDialogEndHidng -= engine::Callback<>(this, &TutorialFirstStage2::EvDialogEndHidng);
    TowerPlaceManager::EventEndPopUpTowerPlaces -=
        engine::Callback<>(this, &TutorialFirstStage2::EvEndPopUpTowerPlaces);
    Wave::EventWaveStartedEmiting -= engine::Callback<Wave*>(this, &TutorialFirstStage2::EvWaveStartedEmiting);
}

Tower* TutorialFirstStage2::FirstTower() const { return m_COFirstTower.Get(); }

void TutorialFirstStage2::Show(size_t record, int page, DialogGeneral::EMessageType eMsgType) const {
    ShowPage(Page(Rec(record), page), eMsgType);
}

// ---------------------------------------------------------------------------------------------
// Helpers

void TutorialFirstStage2::PutSign(TowerPlace* place) const {
    if (!place) return;
    if (TowerPlaceManager* places = TowerPlaceManager::instance.Get())
        places->AddTextToTowerPlace(place, _TowerPlaceText, _TextOffset);
}

// Accepts null, so callers can pass the result of a handle's Get() directly.
void TutorialFirstStage2::RemoveSign(TowerPlace* place) {
    if (place) place->RemoveText();
}

void TutorialFirstStage2::Blink(TowerPlace* place, float dt) {
    // A speed of zero or less turns blinking off and leaves the place's blend as it is.
    if (!place || _BlinkSpeed <= 0.0f) return;
    m_fBlinkTimer += dt * _BlinkSpeed;
    // The absolute cosine swings between 1 and 0 without a jump. With _BlinkSpeed 2, the place
    // starts opaque, is fully faded after about 0.79 s and is opaque again after about 1.57 s.
    m_COColor.a = std::fabs(std::cos(m_fBlinkTimer));
    place->SetBlend(m_COColor);
}

void TutorialFirstStage2::LockMenu(bool bLock) {
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->SetLocked(bLock);
}

// Used by the sell and upgrade lessons to narrow the player's choice to one tower, the one in
// m_COFirstTower.
void TutorialFirstStage2::PointAtFirstTower() const {
    // The general ban comes first; the other way round it would also cancel the permission given
    // to the first tower below.
    if (TowerManager* towers = TowerManager::instance.Get()) towers->AllTowersCanBePressed(false);
    if (Tower* first = FirstTower()) {
        first->CreateTutorial(_AnimPressTower);
        first->SetCanBePressed(true);
    }
    LockMenu(false);
}

void TutorialFirstStage2::ForgetFirstTowerPointer() const {
    if (Tower* first = FirstTower()) first->DeleteTutorial();
}

// The pointer becomes a child of the tutorial and localPos is relative to it. Returns null for a
// missing template or a failed instantiation, which the callers store as an empty handle.
engine::GameObject* TutorialFirstStage2::MakePointer(const std::shared_ptr<engine::Template>& t,
                                                     const engine::Vector3& localPos) {
    if (!t) return nullptr;
    engine::GameObject* go = engine::World::Current().Instantiate(t->name(), transform());
    if (go) go->transform()->SetLocalPosition(localPos);
    return go;
}

void TutorialFirstStage2::RemovePointers() {
    Destroy(m_GOAnimPlaceTower);
    Destroy(m_GOAnimOverHealthPool);
    Destroy(m_GOAnimCoinsHealthPool);
    Destroy(m_GOAnimPause);
}

// ---------------------------------------------------------------------------------------------
// Events whatever the state

void TutorialFirstStage2::EvWaveActivated(Wave* /*coWave*/) {
    // The lesson opens with the first wave alone; later activations pass through without effect.
    if (CurrWaveIndex() != 0) return;
    if (GUICamera* gui = Gui()) gui->SetLockTowers(true);
    Show(0, 0, DialogGeneral::MESSAGE);
    LockMenu(true);
    // Keeps wave 0 waiting until the dialog after the first tower has closed.
    HoldWave(0, true);
}

void TutorialFirstStage2::EvWaveStartedEmiting(Wave* /*coWave*/) {
    // This lesson is started by the wave number and not by the previous state, so it takes over
    // from whatever lesson is current.
    if (CurrWaveIndex() != kSellLessonWave) return;
    Show(5, 0, DialogGeneral::MESSAGE);
    m_eCurrentState = SELL_TOWER;
    m_nInitTutPage = 0;
}

void TutorialFirstStage2::EvCoinCreated(engine::GameObject* goCoin) {
    // Counted before the null check, so the number follows the events even when the object carries
    // no Coin.
    ++m_nNumCreatedCoins;
    Coin* coin = goCoin ? goCoin->GetComponent<Coin>() : nullptr;
    if (!coin) return;
    coin->SetActiveTime(kCoinActiveTime);
    // Just the coins created during the coin lesson get a pointer; earlier ones have only their
    // active time changed.
    if (m_eCurrentState == COLLECT_COINS) coin->CreateTutorial(_AnimPressCoin.Get());
}

void TutorialFirstStage2::EvCoinPressed(Coin* /*coCoin*/) {
    --m_nNumCreatedCoins;
    // When the last coin is taken while the task page is up, the same page is swapped in again as
    // a plain message, which ends the task without a text of its own.
    if (m_nNumCreatedCoins == 0 && m_eCurrentState == COLLECT_COINS && m_nInitTutPage == 1)
        SwapPage(Page(Rec(1), 1), DialogGeneral::MESSAGE);
}

// Runs once the pop-up started by the intro has finished, and turns the first tower place into the
// player's first task.
void TutorialFirstStage2::EvEndPopUpTowerPlaces() {
    TowerPlace* place = _TowerPlaceFor1RB.Get();
    PutSign(place);
    if (TowerPlaceManager* places = TowerPlaceManager::instance.Get()) places->LockAllPlaces(false);
    if (place) place->SetIsFree(true);
    if (engine::GameObject* pointer = _AnimPlaceTower.Get()) {
        // A copy is used so that the hidden pattern survives: the copy is destroyed when the tower
        // is dropped, and a restart needs a new one.
        engine::GameObject* copy = engine::World::Current().Instantiate(*pointer, pointer->transform()->position(),
                                                                        engine::Quaternion::Identity());
        if (copy) {
            copy->transform()->SetParent(transform(), false);
            copy->transform()->SetLocalPosition(pointer->transform()->position());
            // The pattern was switched off in Awake, so the copy is switched on explicitly.
            copy->SetActive(true);
            m_GOAnimPlaceTower = copy;
        }
    }
    Show(0, 5, DialogGeneral::TASK_TO_DO);
    // From here on Update blinks the place and EvTowerDropped accepts the tower.
    m_eCurrentState = WAIT_FOR_RB1;
    if (GUICamera* gui = Gui()) {
        gui->UnlockTower(_TowerRBToUnlock);
        gui->LockTower(_TowerRBToUnlock, false);
    }
}

void TutorialFirstStage2::EvGameEnded() {
    GameStatus* status = GameStatus::instance.Get();
    if (!status) return;
    // A lesson cut short by a lost stage has no closing pages: the results come at once.
    if (m_eCurrentState != ELE_7_THE_END || status->CurrentLife() <= 0) {
        status->SetTimeBeforeDrawEndGameDialog(0.0f);
        return;
    }
    // Holds the results dialog back while the closing pages are read; closing the last page sets
    // the delay to 0.
    status->SetTimeBeforeDrawEndGameDialog(kWaitForClosingPages);
    // The page number is 0 here, as MessageEndBuyUpgrade reset it on entering this state.
    Show(7, m_nInitTutPage, DialogGeneral::MESSAGE);
}

// ---------------------------------------------------------------------------------------------
// The states

void TutorialFirstStage2::EvMessageEndShow() {
    switch (m_eCurrentState) {
    // The counter is raised before the call, so the helper receives both the number of dialogs
    // closed in this lesson and the index of the page to show next. Code that changes the lesson
    // has to put the counter back to 0.
    case INTRO: MessageEndIntro(++m_nInitTutPage); return;
    case WAIT_FOR_RB1:
        // Wave 0 may go now that the tower stands, while wave 1 waits for the second tower.
        HoldWave(0, false);
        HoldWave(1, true);
        return;
    case COLLECT_COINS: MessageEndCollectCoins(++m_nInitTutPage); return;
    case WAIT_FOR_RB2: MessageEndWaitForRB2(++m_nInitTutPage); return;
    case ICON_NEW_MONSTER: MessageEndIconNewMonster(++m_nInitTutPage); return;
    case WAIT_FOR_R:
        // The value 2 is a mark set by EvMonsterKilled and not a page reached by counting. Dialogs
        // closed before the first kill find 0 here and leave wave 3 held.
        if (m_nInitTutPage == 2) HoldWave(3, false);
        return;
    case WAIT_FOR_BLUE: return;
    case SELL_TOWER: MessageEndSellTower(++m_nInitTutPage); return;
    case BUILD_BLUE_TOWER:
        // Waves 4 and 5 follow the same pattern: one is released for the new tower, the next waits
        // for the upgrade.
        HoldWave(4, false);
        HoldWave(5, true);
        if (GUICamera* gui = Gui()) gui->ShowButtonNewEnemy(true, MenuHelp::MONSTER_BLUE_NORMAL);
        return;
    case ELE_6_BUY_UPGRADE: MessageEndBuyUpgrade(++m_nInitTutPage); return;
    case ELE_7_THE_END: {
        const int n = ++m_nInitTutPage;
        // With three closing pages, EvGameEnded shows page 0, two closings bring pages 1 and 2,
        // and the third lets the results dialog appear.
        if (n < PageCount(Rec(7))) {
            Show(7, n, DialogGeneral::MESSAGE);
            return;
        }
        m_nInitTutPage = 0;
        if (GameStatus* status = GameStatus::instance.Get()) status->SetTimeBeforeDrawEndGameDialog(0.0f);
        return;
    }
    }
}

void TutorialFirstStage2::MessageEndIntro(int n) {
    // Record 0 needs at least six pages. With fewer, case 5 would not be reached and the tower
    // places would not pop up.
    if (n >= PageCount(Rec(0))) return;
    switch (n) {
    case 1: {
        Show(0, 1, DialogGeneral::MESSAGE);
        if (_AnimPause) {
            m_GOAnimPause = engine::World::Current().Instantiate(_AnimPause->name());
            if (engine::GameObject* p = m_GOAnimPause.Get())
                p->transform()->SetPosition(p->transform()->position() + kPausePointerShift);
        }
        return;
    }
    case 2: {
        Show(0, 2, DialogGeneral::MESSAGE);
        // The pause pointer belongs to page 1 and must go before the next pointer appears.
        Destroy(m_GOAnimPause);
        const Level* level = Level::instance.Get();
        const engine::GameObject* pool = level ? level->GOMainGemsPool() : nullptr;
        if (pool)
            m_GOAnimOverHealthPool = MakePointer(_AnimHealthpool, pool->transform()->position() + _AnimOffsetGemsPool);
        return;
    }
    case 3: Show(0, 3, DialogGeneral::MESSAGE); return;
    case 4:
        Show(0, 4, DialogGeneral::MESSAGE);
        Destroy(m_GOAnimOverHealthPool);
        if (WaveManager* waves = WaveManager::instance.Get())
            if (Wave* first = waves->GetWave(0)) first->StartMovingNow();
        return;
    case 5:
        // Shows no page itself. The next one comes from EvEndPopUpTowerPlaces when the places have
        // finished popping up.
        if (TowerPlaceManager* places = TowerPlaceManager::instance.Get()) places->ActivatePopUp();
        return;
    default: return;
    }
}

void TutorialFirstStage2::MessageEndCollectCoins(int n) {
    const int count = PageCount(Rec(1));
    if (n == 1) {
        // With no coin left to press, no event could complete a task, so the page is shown as a
        // plain message from the start.
        Show(1, 1, m_nNumCreatedCoins >= 1 ? DialogGeneral::TASK_TO_DO : DialogGeneral::MESSAGE);
    } else if (n == 2) {
        Show(1, 2, DialogGeneral::MESSAGE);
        const Level* level = Level::instance.Get();
        const engine::GameObject* pool = level ? level->GOMainGemsPool() : nullptr;
        if (pool)
            m_GOAnimCoinsHealthPool =
                MakePointer(_AnimHealthpool, pool->transform()->position() + _AnimOffsetCoinsHealthPool);
    }
    // Runs for each closing, also right after a page was shown above. With three pages in record
    // 1, n = 1 and 2 stop here and n = 3 opens the next lesson.
    if (n < count) return;
    Destroy(m_GOAnimCoinsHealthPool);
    m_nInitTutPage = 0;
    m_eCurrentState = WAIT_FOR_RB2;
    Show(2, 0, DialogGeneral::MESSAGE);
}

void TutorialFirstStage2::MessageEndWaitForRB2(int n) {
    if (n == 1) {
        Show(2, 1, DialogGeneral::TASK_TO_DO);
        if (TowerPlace* place = _TowerPlaceFor2RB.Get()) {
            // The second place is opened together with the task, so a tower cannot complete it
            // before the text asks for one.
            place->SetIsFree(true);
            PutSign(place);
        }
    }
    if (n < PageCount(Rec(2))) return;
    // The second tower stands, so wave 1 may go. Waves 2 and 3 are held for the lessons that
    // follow, and the next step waits for a wave to be destroyed.
    HoldWave(1, false);
    HoldWave(2, true);
    HoldWave(3, true);
    m_nInitTutPage = 0;
    m_eCurrentState = ICON_NEW_MONSTER;
}

void TutorialFirstStage2::MessageEndIconNewMonster(int n) {
    if (n == 1) {
        Show(3, 1, DialogGeneral::MESSAGE);
    } else if (n == 2) {
        // The help button is the task here: once the help dialog has finished hiding,
        // EvDialogEndHidng shows this page again as completed.
        if (GUICamera* gui = Gui()) gui->ShowButtonNewEnemy(true, MenuHelp::MONSTER_RED_NORMAL);
        Show(3, 2, DialogGeneral::TASK_TO_DO);
    }
    if (n < PageCount(Rec(3))) return;
    if (TowerPlace* place = _TowerPlaceForR.Get()) {
        PutSign(place);
        place->SetIsFree(true);
    }
    GUICamera* gui = Gui();
    if (gui) gui->UnlockTower(_TowerRToUnlock);
    m_nInitTutPage = 0;
    Show(4, 0, DialogGeneral::TASK_TO_DO);
    m_eCurrentState = WAIT_FOR_R;
    if (gui) {
        // Locks the tower kind used so far, which leaves the new one as the way to do the task;
        // EvTowerDropped lifts this lock.
        gui->LockTower(_TowerRBToUnlock, true);
        gui->BounceTower(_TowerRToUnlock, true);
        gui->LockTower(_TowerRToUnlock, false);
    }
}

void TutorialFirstStage2::MessageEndSellTower(int n) {
    if (n == 1) {
        Show(5, 1, DialogGeneral::MESSAGE);
    } else if (n == 2) {
        if (GUICamera* gui = Gui()) gui->UnlockTower(_TowerBToUnlock);
        Show(5, 2, DialogGeneral::MESSAGE);
    } else if (n == 3) {
        Show(5, 3, DialogGeneral::MESSAGE);
    } else if (n == 4) {
        // Record 5 needs more than four pages. With four, the check below would leave SELL_TOWER
        // at once, and EvTowerSold would ignore the sale.
        Show(5, 4, DialogGeneral::TASK_TO_DO);
        PointAtFirstTower();
        // The tower's menu is open for selling alone. EvTowerSold unlocks the upgrade button
        // again.
        if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->LockUpgradeButton(true);
    }
    if (n < PageCount(Rec(5))) return;
    m_eCurrentState = BUILD_BLUE_TOWER;
    m_nInitTutPage = 0;
}

void TutorialFirstStage2::MessageEndBuyUpgrade(int n) {
    if (n == 1) {
        Show(6, 1, DialogGeneral::MESSAGE);
        return;
    }
    if (n == 2) {
        Show(6, 2, DialogGeneral::TASK_TO_DO);
        PointAtFirstTower();
        // The reverse of the sell lesson: here selling is barred so that the tower to be upgraded
        // cannot vanish. EvTowerUpgrade lifts the lock.
        if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->LockSellButton(true);
        return;
    }
    // The lesson ends on either of two counts: the mark left by EvTowerUpgrade, or running past
    // the last page of record 6.
    if (n != kUpgradeDonePage && n < PageCount(Rec(6))) return;
    m_nInitTutPage = 0;
    m_eCurrentState = ELE_7_THE_END;
    ForgetFirstTowerPointer();
    if (Tower* first = FirstTower()) first->SetCanBePressed(false);
    // Releases the wave held since the blue tower's lesson.
    HoldWave(5, false);
}

void TutorialFirstStage2::EvTowerDropped(Tower* coTower) {
    switch (m_eCurrentState) {
    case WAIT_FOR_RB1: {
        // Remembered so that the sell lesson can point at this tower later.
        m_COFirstTower = coTower;
        TowerPlace* place = _TowerPlaceFor1RB.Get();
        RemoveSign(place);
        m_COColor.a = 1.0f;
        if (place) place->SetBlend(m_COColor);
        // Dropped towers stay unpressable until a lesson asks for them, which keeps the player
        // from selling or upgrading too early.
        if (coTower) coTower->SetCanBePressed(false);
        if (const TutorialData* r = Rec(0)) SwapPage(r->_ToDoSuccess, DialogGeneral::TASK_COMPLETED);
        Destroy(m_GOAnimPlaceTower);
        return;
    }
    case WAIT_FOR_RB2:
        if (coTower) coTower->SetCanBePressed(false);
        RemoveSign(_TowerPlaceFor2RB.Get());
        if (const TutorialData* r = Rec(2)) SwapPage(r->_ToDoSuccess, DialogGeneral::TASK_COMPLETED);
        return;
    case WAIT_FOR_R:
        if (coTower) coTower->SetCanBePressed(false);
        RemoveSign(_TowerPlaceForR.Get());
        // Wave 2 was held for this tower. Wave 3 follows after the first kill, and wave 4 is held
        // further down for the rebuilding lesson.
        HoldWave(2, false);
        if (GUICamera* gui = Gui()) {
            gui->LockTower(_TowerRBToUnlock, false);
            gui->BounceTower(_TowerRToUnlock, false);
        }
        HoldWave(4, true);
        // Shows the same page as the task did, now as a message, so the text stays and just its
        // type changes.
        SwapPage(Page(Rec(4), 0), DialogGeneral::MESSAGE);
        return;
    case BUILD_BLUE_TOWER:
        // The earlier tower was sold, so the new one takes over its role and the upgrade lesson
        // will point at it.
        m_COFirstTower = coTower;
        RemoveSign(_TowerPlaceFor1RB.Get());
        if (const TutorialData* r = Rec(5)) SwapPage(r->_ToDoSuccess, DialogGeneral::TASK_COMPLETED);
        if (coTower) coTower->SetCanBePressed(false);
        LockMenu(true);
        if (GUICamera* gui = Gui()) gui->BounceTower(_TowerBToUnlock, false);
        return;
    default: return;
    }
}

// A destroyed wave moves the lesson on in three states; in the others the event has no effect.
void TutorialFirstStage2::EvWaveDestroid(Wave* /*coWave*/) {
    switch (m_eCurrentState) {
    case WAIT_FOR_RB1:
        Show(1, 0, DialogGeneral::MESSAGE);
        m_nInitTutPage = 0;
        m_eCurrentState = COLLECT_COINS;
        return;
    // Opens the new-monster lesson but keeps the state, which MessageEndWaitForRB2 has already set
    // along with page 0.
    case ICON_NEW_MONSTER: Show(3, 0, DialogGeneral::MESSAGE); return;
    case BUILD_BLUE_TOWER:
        Show(6, 0, DialogGeneral::MESSAGE);
        m_eCurrentState = ELE_6_BUY_UPGRADE;
        m_nInitTutPage = 0;
        return;
    default: return;
    }
}

void TutorialFirstStage2::EvMonsterKilled(Monster* /*coMonster*/) {
    // The page check limits this to the first kill, since the mark set below is no longer 0.
    if (m_eCurrentState != WAIT_FOR_R || m_nInitTutPage != 0) return;
    if (const TutorialData* r = Rec(4)) ShowPage(r->_ToDoSuccess, DialogGeneral::MESSAGE);
    m_nInitTutPage = 2;
}

void TutorialFirstStage2::EvTowerSold(Tower* /*coTower*/) {
    if (m_eCurrentState != SELL_TOWER) return;
    if (GUICamera* gui = Gui()) {
        // Leaves the tower kind for the rebuilding task as the one open choice among these three.
        gui->LockTower(_TowerRBToUnlock, true);
        gui->LockTower(_TowerRToUnlock, true);
        gui->LockTower(_TowerBToUnlock, false);
        gui->BounceTower(_TowerBToUnlock, true);
    }
    if (const TutorialData* r = Rec(5)) ShowPage(r->_ToDoSuccess, DialogGeneral::TASK_TO_DO);
    PutSign(_TowerPlaceFor1RB.Get());
    // Set while the text is showing, so that closing it is handled by the rebuilding lesson and
    // the next drop counts as its tower.
    m_eCurrentState = BUILD_BLUE_TOWER;
    m_nInitTutPage = 0;
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->LockUpgradeButton(false);
}

void TutorialFirstStage2::EvTowerUpgrade(Tower* coTower) {
    if (m_eCurrentState != ELE_6_BUY_UPGRADE) return;
    if (const TutorialData* r = Rec(6)) ShowPage(r->_ToDoSuccess, DialogGeneral::MESSAGE);
    // One below the end mark, because EvMessageEndShow adds 1 before MessageEndBuyUpgrade
    // compares. Closing the success page thus ends the lesson, however many pages were read
    // before.
    m_nInitTutPage = kUpgradeDonePage - 1;
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) menu->LockSellButton(false);
    if (coTower) coTower->SetCanBePressed(false);
    LockMenu(true);
    ForgetFirstTowerPointer();
}

void TutorialFirstStage2::EvDialogEndHidng() {
    // The event matters in the new-monster lesson alone. With page 2 as the current task, page 2
    // is shown again, this time as completed.
    if (m_eCurrentState == ICON_NEW_MONSTER) Show(3, m_nInitTutPage, DialogGeneral::TASK_COMPLETED);
}

// ---------------------------------------------------------------------------------------------
// Frame and restart

void TutorialFirstStage2::Update() {
    const float dt = engine::Time::deltaTime();
    switch (m_eCurrentState) {
    case WAIT_FOR_RB1: Blink(_TowerPlaceFor1RB.Get(), dt); break;
    case WAIT_FOR_RB2:
        // This lesson begins before the place is opened and lasts beyond the drop, so the IsFree
        // check limits blinking to the time when a tower can be placed.
        if (TowerPlace* place = _TowerPlaceFor2RB.Get(); place && place->IsFree()) Blink(place, dt);
        break;
    case WAIT_FOR_R: Blink(_TowerPlaceForR.Get(), dt); break;
    case BUILD_BLUE_TOWER: Blink(_TowerPlaceFor1RB.Get(), dt); break;
    default: break;
    }
}

// Can come in the middle of any lesson, so it undoes locks, signs, pointers and blinking without
// asking which were active. It shows no page; the activation of wave 0 does that.
void TutorialFirstStage2::RestartStage() {
    m_bEnableBlinking = true;
    m_COColor.a = 1.0f;
    m_COTextColor.a = 1.0f;
    m_fBlinkTimer = 0.0f;
    m_eCurrentState = INTRO;
    m_nInitTutPage = 0;
    m_nNumCreatedCoins = 0;
    // A place may have been caught half faded, so each gets the full alpha set above.
    for (TowerPlace* place : {_TowerPlaceFor1RB.Get(), _TowerPlaceFor2RB.Get(), _TowerPlaceForR.Get()})
        if (place) place->SetBlend(m_COColor);
    GUICamera* gui = Gui();
    if (gui) gui->ShowButtonNewEnemy(false, MenuHelp::HELP_UNLOCK_NOTHING);
    // The tower belongs to the run that was given up; the next first drop fills the handle again.
    m_COFirstTower.Reset();
    for (TowerPlace* place : {_TowerPlaceFor1RB.Get(), _TowerPlaceFor2RB.Get(), _TowerPlaceForR.Get()})
        RemoveSign(place);
    if (gui)
        for (const auto* t : {&_TowerRBToUnlock, &_TowerRToUnlock, &_TowerBToUnlock}) {
            gui->LockTower(*t, false);
            gui->BounceTower(*t, false);
        }
    // A restart between the start of the sell or upgrade task and its completion would otherwise
    // leave one button locked.
    if (GUIMenuTowerSelect* menu = GUIMenuTowerSelect::instance.Get()) {
        menu->LockUpgradeButton(false);
        menu->LockSellButton(false);
    }
    LockMenu(true);
    if (TowerPlaceManager* places = TowerPlaceManager::instance.Get()) places->Init();
    RemovePointers();
}
