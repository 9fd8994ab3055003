#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "powerups/DialogGeneral.h"
#include "powerups/PowerUpStage.h"

// Base of the stage scripts that talk the player through a stage: they show the general's pages,
// hold waves back until a page is read or a task done, and lock parts of the HUD.
//
// The shared way of every script: it subscribes its handlers when it wakes and drops them when it
// is destroyed, and its RestartStage runs on Level::EventGameRestart. A page is shown through the
// GUI root (which localizes its text identifier); the next page follows the end of a message
// (DialogGeneral::EventMessageEndShow), which every script hears whoever showed the message. A
// page that waits for a task is shown as TASK_TO_DO and, when the task is done, swapped in place for
// a closable TASK_COMPLETED page. Page texts are text identifiers kept in records of scene data; a
// record or page that is not there shows nothing.
class TTutorial : public engine::Component {
public:
    enum ETutorialEvent : int {
        TAKE_METEOR = 0,
        TAKE_TORNADO = 1,
        TAKE_STORM = 2,
        TAKE_SLOW_CLOUD = 3,
        TAKE_SHOWER_COIN = 4,
        TAKE_UPGRADE_ALL_TOWERS = 5,
        TAKE_EARTHQUAKE = 6,
        TAKE_MONSTER_KILLER = 7,
        TAKE_COIN = 8,
        CATCH_POWER_UP = 9,
        END_RESEARCH_TOWER_SLOW = 10,
        END_RESEARCH_TOWER_MONEY = 11,
        END_RESEARCH_TOWER_TESLA = 12,
        END_RESEARCH_TOWER_TWIN = 13,
        END_RESEARCH_TOWER_LASER = 14,
        END_RESEARCH_TOWER_GENERAL = 15,
        START_STAGE = 16,
        NOTHING = 17
    };

    // One record of pages.
    struct TutorialData {
        std::string _Name;
        // The text identifiers of the pages, in order.
        std::vector<std::string> _ThingsToDo;
        std::string _ToDoHurry;
        std::string _ToDoFail;
        std::string _ToDoSuccess;
        float _MaxTimeToDo = 0.0f;
        float m_fTimer = 0.0f;
        bool m_bDone = false;
        static void DescribeRecord(engine::RecordBuilder<TutorialData>& b);
    };

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;

    virtual bool IsWaitForFirstTower() const { return false; }
    virtual bool EnableTutorial(ETutorialEvent /*TutorialEvent*/) { return false; }
    // Puts the script back to its first step; each script says what that is.
    virtual void RestartStage() {}

    // The event of catching a power-up of the kind; NOTHING (and an error) for any other value.
    static ETutorialEvent GetPowerUpEvent(PowerUpStage::EPowerUp ePowerUp);
    // The event of finishing the research of the tower; NOTHING (and an error) for another name.
    static ETutorialEvent GetReasearchEvent(const std::string& strName);

protected:
    // A subclass that extends Awake and OnDestroy calls these first.
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}

    // ---- what every script does ----
    // A page through the GUI root (nothing without one, or for an empty identifier).
    static void ShowPage(const std::string& strTextID, DialogGeneral::EMessageType eMsgType);
    static void ShowPage(const std::string& strTextID, DialogGeneral::EMessageType eMsgType, int nValue);
    // Swaps the page on show for this one (the box stays up for a kind other than NONE).
    static void SwapPage(const std::string& strTextID, DialogGeneral::EMessageType eMsgType);
    // Holds (true) or lets go (false) the emission of the wave with that index, when there is one.
    static void HoldWave(int nWaveIndex, bool bWait);
    // Record n of the list, or none.
    template <class R>
    static const R* Record(const std::vector<R>& records, size_t n) {
        return n < records.size() ? &records[n] : nullptr;
    }
    // Page k of the record, empty when there is no such page.
    static std::string Page(const TutorialData* record, int k);
    static int PageCount(const TutorialData* record);

private:
    void EvGameRestart() { RestartStage(); }
};
