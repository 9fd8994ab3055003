/*
 * Gives tutorial scripts their common plumbing: a restart subscription, lookups that turn
 * power-ups and research names into tutorial events, and null-tolerant access to the GUI, the
 * waves and the page records. Awake and OnDestroy pair the subscriptions and call the Subscribe
 * and Unsubscribe hooks, where a subclass adds its own. The remaining helpers are static and keep
 * no state, so progress through a tutorial is left to the subclass.
 */
#include "powerups/TTutorial.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "gui/GUICamera.h"
#include "monsters/WaveManager.h"
#include "stage/Level.h"

namespace {

// Used for the error text in GetPowerUpEvent. A value without a case yields an empty string, which
// tells the caller to print the number instead.
const char* PowerUpName(PowerUpStage::EPowerUp e) {
    switch (e) {
    case PowerUpStage::NONE: return "NONE";
    case PowerUpStage::EARTHQUAKE: return "EARTHQUAKE";
    case PowerUpStage::MONEY_RAIN: return "MONEY_RAIN";
    case PowerUpStage::UPGRADE_ALL_TOWERS: return "UPGRADE_ALL_TOWERS";
    case PowerUpStage::METEOR_SHOWER: return "METEOR_SHOWER";
    case PowerUpStage::SLOW_CLOUD: return "SLOW_CLOUD";
    case PowerUpStage::STORM_CLOUD: return "STORM_CLOUD";
    case PowerUpStage::MONSTER_CRASHER: return "MONSTER_CRASHER";
    case PowerUpStage::TORNADO: return "TORNADO";
    }
    return "";
}

} // namespace

// m_fTimer and m_bDone are not registered: they are run-time state and start from their defaults.
void TTutorial::TutorialData::DescribeRecord(engine::RecordBuilder<TutorialData>& b) {
    b.Field("_Name", &TutorialData::_Name);
    b.Field("_ThingsToDo", &TutorialData::_ThingsToDo);
    b.Field("_ToDoHurry", &TutorialData::_ToDoHurry);
    b.Field("_ToDoFail", &TutorialData::_ToDoFail);
    b.Field("_ToDoSuccess", &TutorialData::_ToDoSuccess);
    b.Field("_MaxTimeToDo", &TutorialData::_MaxTimeToDo);
}

// RestartStage is virtual, so the message reaches the subclass's override through this one
// registration.
void TTutorial::Describe(engine::TypeBuilder& b) { b.Message("RestartStage", &TTutorial::RestartStage); }

void TTutorial::Awake() {
    Level::EventGameRestart += engine::Callback<>(this, &TTutorial::EvGameRestart);
    Subscribe();
}

void TTutorial::OnDestroy() {
    Level::EventGameRestart -= engine::Callback<>(this, &TTutorial::EvGameRestart);
    Unsubscribe();
}

// The pairs are spelled out because the names do not match throughout: MONEY_RAIN gives
// TAKE_SHOWER_COIN and MONSTER_CRASHER gives TAKE_MONSTER_KILLER. NONE takes the error path.
TTutorial::ETutorialEvent TTutorial::GetPowerUpEvent(PowerUpStage::EPowerUp ePowerUp) {
    switch (ePowerUp) {
    case PowerUpStage::EARTHQUAKE: return TAKE_EARTHQUAKE;
    case PowerUpStage::MONEY_RAIN: return TAKE_SHOWER_COIN;
    case PowerUpStage::UPGRADE_ALL_TOWERS: return TAKE_UPGRADE_ALL_TOWERS;
    case PowerUpStage::METEOR_SHOWER: return TAKE_METEOR;
    case PowerUpStage::SLOW_CLOUD: return TAKE_SLOW_CLOUD;
    case PowerUpStage::STORM_CLOUD: return TAKE_STORM;
    case PowerUpStage::MONSTER_CRASHER: return TAKE_MONSTER_KILLER;
    case PowerUpStage::TORNADO: return TAKE_TORNADO;
    case PowerUpStage::NONE: break;
    }
    const char* name = PowerUpName(ePowerUp);
    // The temporary from std::to_string lives until the end of this full expression, so its
    // c_str() is valid only while the message is built here. Storing that pointer first would
    // leave it dangling.
    engine::Log::Error(std::string("Nie obsluzono Power Up - ") +
                       (*name ? name : std::to_string(static_cast<int>(ePowerUp)).c_str()));
    return NOTHING;
}

TTutorial::ETutorialEvent TTutorial::GetReasearchEvent(const std::string& strName) {
    struct Row {
        const char* name;
        ETutorialEvent event;
    };
    static constexpr Row kRows[] = {
        {"Tower Twin", END_RESEARCH_TOWER_TWIN},       {"Tower Tesla", END_RESEARCH_TOWER_TESLA},
        {"Tower Slow", END_RESEARCH_TOWER_SLOW},       {"Tower Laser", END_RESEARCH_TOWER_LASER},
        {"Tower General", END_RESEARCH_TOWER_GENERAL}, {"Tower Drop Coins", END_RESEARCH_TOWER_MONEY}};
    // The whole name must match, including case and spaces: "Tower Twin" is found, "tower twin" is
    // logged and gives NOTHING.
    for (const Row& r : kRows)
        if (strName == r.name) return r.event;
    engine::Log::Error("Nie uwzgledniono tej nazwy w brainie = " + strName);
    return NOTHING;
}

// Page returns an empty string for a page that does not exist, so its result can be passed
// straight in. Nothing is opened then, and a script should not wait for that page to end.
void TTutorial::ShowPage(const std::string& strTextID, DialogGeneral::EMessageType eMsgType) {
    if (strTextID.empty()) return;
    if (GUICamera* gui = GUICamera::instance.Get()) gui->ShowDialogGeneral(true, strTextID, eMsgType);
}

void TTutorial::ShowPage(const std::string& strTextID, DialogGeneral::EMessageType eMsgType, int nValue) {
    if (strTextID.empty()) return;
    if (GUICamera* gui = GUICamera::instance.Get()) gui->ShowDialogGeneral(true, strTextID, eMsgType, nValue);
}

// Differs from ShowPage in passing false as the first argument. An empty identifier leaves the
// present page untouched.
void TTutorial::SwapPage(const std::string& strTextID, DialogGeneral::EMessageType eMsgType) {
    if (strTextID.empty()) return;
    if (GUICamera* gui = GUICamera::instance.Get()) gui->ShowDialogGeneral(false, strTextID, eMsgType);
}

// A hold is undone by a second call with the same index and false; an index without a wave is
// ignored.
void TTutorial::HoldWave(int nWaveIndex, bool bWait) {
    WaveManager* waves = WaveManager::instance.Get();
    if (waves && waves->GetWave(nWaveIndex)) waves->WaitEmitingMonsters(nWaveIndex, bWait);
}

std::string TTutorial::Page(const TutorialData* record, int k) {
    // The sign is tested before the cast, since -1 would turn into a huge size_t. With three
    // pages, k from 0 to 2 gives an identifier, while -1 and 3 give an empty string.
    if (!record || k < 0 || k >= static_cast<int>(record->_ThingsToDo.size())) return {};
    return record->_ThingsToDo[static_cast<size_t>(k)];
}

// A missing record counts as zero pages, matching the bounds that Page accepts.
int TTutorial::PageCount(const TutorialData* record) {
    return record ? static_cast<int>(record->_ThingsToDo.size()) : 0;
}
