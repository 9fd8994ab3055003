/*
 * Runs the research building: a held press opens the tower menu, a bought tower is researched over
 * time, and its icon is then displayed before the tower is unlocked. Input handlers only change
 * the state in m_PrivateData, and LogicUpdate carries the work on from there, one state per tick.
 * A purchase goes through START_THINKING, THINKING, FINISHED_THINKING and FINISHED_THINKING2 back
 * to IDLE, with the last pressed button as the icon throughout. Whether a tower can still be
 * bought is kept twice, in the list entries and in the record that is saved, and both must change
 * together. Save and Load carry the record and the button's name across sessions.
 */
#include "towers/TowerBrain.h"

#include "effects/ScaleShake.h"
#include "effects/ScaleToZero.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Animation.h"
#include "foundation/GubboPrefs.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerBrain.h"
#include "gui/GuiButtonBrainTower.h"
#include "services/KWAchievements.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"

using engine::Vector3;

void TowerBrain::ResearchData::DescribeRecord(engine::RecordBuilder<ResearchData>& b) {
    b.Field("_Tower", &ResearchData::_Tower);
    b.Field("_ResearchTime", &ResearchData::_ResearchTime);
    b.Field("_ResearchCost", &ResearchData::_ResearchCost);
    b.Field("m_bIsActive", &ResearchData::m_bIsActive);
}

// The pressed button is not part of this record, so Save stores its name separately. The press
// timer is not part of it either.
void TowerBrain::PrivateData::DescribeRecord(engine::RecordBuilder<PrivateData>& b) {
    b.Field("m_fTimerResearch", &PrivateData::m_fTimerResearch);
    b.Field("m_fResearchTime", &PrivateData::m_fResearchTime);
    b.Field("m_fTimerShowComleted", &PrivateData::m_fTimerShowComleted);
    b.Field("m_nResearchIndex", &PrivateData::m_nResearchIndex);
    b.Field("m_eBrainState", &PrivateData::m_eBrainState);
    b.Field("m_tActiveTowers", &PrivateData::m_tActiveTowers);
    b.Field("m_tActiveTowersName", &PrivateData::m_tActiveTowersName);
}

void TowerBrain::Describe(engine::TypeBuilder& b) {
    StageObj::Describe(b);
    b.Field("_StartUvEureka", &TowerBrain::_StartUvEureka);
    b.Field("_EndUvEureka", &TowerBrain::_EndUvEureka);
    b.Field("_SfxShowIcons", &TowerBrain::_SfxShowIcons);
    b.Field("_SfxStartThinking", &TowerBrain::_SfxStartThinking);
    b.Field("_SfxEndThinking", &TowerBrain::_SfxEndThinking);
    b.Field("_Tutorial", &TowerBrain::_Tutorial);
    b.Field("_ShowTutorial", &TowerBrain::_ShowTutorial);
    b.Field("_TowerVector", &TowerBrain::_TowerVector);
    b.Field("_AvailableTowers", &TowerBrain::_AvailableTowers);
}

void TowerBrain::Awake() {
    // A second brain is only reported; it still becomes the instance below.
    if (instance && instance.Get() != this) engine::Log::Error(kSecondBrainError, gameObject());
    // These two lists run parallel to _AvailableTowers, entry i describing the same tower in all
    // three. Other methods index them without a check, so their sizes must stay equal.
    m_PrivateData.m_tActiveTowers.assign(_AvailableTowers.size(), true);
    m_PrivateData.m_tActiveTowersName.assign(_AvailableTowers.size(), std::string());
    instance = this;
    if (engine::GameObject* body = _TowerVector.Get())
        m_COAnimation = body->GetComponentInChildren<engine::Animation>(true);
    if (engine::GameObject* pointer = _Tutorial.Get(); pointer && !_ShowTutorial) pointer->SetActive(false);
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &TowerBrain::LogicUpdate);
    m_bSubscribed = true;
}

void TowerBrain::OnDestroy() {
    // The flag pairs the removal with the subscription in Awake, so nothing is removed if Awake
    // did not run.
    if (m_bSubscribed) LogicManager::EventLogicUpdate -= engine::Callback<>(this, &TowerBrain::LogicUpdate);
    m_bSubscribed = false;
}

// Two different template objects count as the same tower when their names are equal. A null
// matches nothing, not even another null.
bool TowerBrain::SameTower(const std::shared_ptr<engine::Template>& a, const std::shared_ptr<engine::Template>& b) {
    return a && b && (a == b || a->name() == b->name());
}

GuiButtonBrainTower* TowerBrain::LastPressedButton() const { return m_COLastPressedButton.Get(); }

void TowerBrain::PlaySource(const engine::Handle<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) s->Play();
}

void TowerBrain::CrossFade(const char* clip) {
    if (engine::Animation* anim = m_COAnimation.Get()) anim->CrossFade(clip);
}

// ---- taps and purchases ----

void TowerBrain::EvMouseLBClick() {
    const GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get();
    // A press counts only when the brain is idle and the menu is closed, so a tap cannot disturb
    // running research.
    if (m_PrivateData.m_eBrainState != IDLE || (menu && menu->IsVisible())) return;
    m_PrivateData.m_eBrainState = PRESSED;
    m_fTimePressed = 0.0f;
    // No frame has this number, so the first held frame is counted.
    m_nLastPressedFrame = -1;
    engine::GameObject* pointer = _Tutorial.Get();
    if (_ShowTutorial && pointer && pointer->activeSelf()) {
        // The pointer shrinks away and is deactivated at the end of the effect. Clearing
        // _ShowTutorial keeps later presses from adding the effect again.
        ScaleToZero* shrink = pointer->AddComponent<ScaleToZero>();
        shrink->_EndAction = ScaleToZero::EAction::OBJECT_DEACTIVATE;
        _ShowTutorial = false;
    }
}

// Buys the first still active entry that matches the button's tower. The button is remembered even
// when nothing matches, and a null button just clears the memory.
void TowerBrain::EvButtonBrainTowerClick(GuiButtonBrainTower* coButton) {
    m_COLastPressedButton = coButton;
    if (!coButton) return;
    for (size_t i = 0; i < _AvailableTowers.size(); ++i) {
        ResearchData& entry = _AvailableTowers[i];
        if (!entry.m_bIsActive || !SameTower(entry._Tower, coButton->AvailableTower)) continue;
        m_PrivateData.m_nResearchIndex = static_cast<int>(i);
        // The entry and the saved record are marked together, and the button's object name is kept
        // so that Load can find the button again and mark it as pressed.
        entry.m_bIsActive = false;
        m_PrivateData.m_tActiveTowers[i] = false;
        m_PrivateData.m_tActiveTowersName[i] = coButton->gameObject()->name();
        m_PrivateData.m_eBrainState = START_THINKING;
        PlaySource(_SfxStartThinking);
        return;
    }
}

// ---- the research list ----

bool TowerBrain::IsAvailableTower(const std::shared_ptr<engine::Template>& goTower) const {
    for (const ResearchData& entry : _AvailableTowers)
        if (SameTower(entry._Tower, goTower)) return true;
    return false;
}

// Returns a pointer into _AvailableTowers, valid only as long as that list is not resized. A tower
// already bought gives null, as does an unknown one.
TowerBrain::ResearchData* TowerBrain::GetTowerResearchData(const std::shared_ptr<engine::Template>& goTower) {
    for (ResearchData& entry : _AvailableTowers)
        if (entry.m_bIsActive && SameTower(entry._Tower, goTower)) return &entry;
    return nullptr;
}

bool TowerBrain::IsActiveTower(const std::shared_ptr<engine::Template>& goTower) const {
    for (const ResearchData& entry : _AvailableTowers)
        if (entry.m_bIsActive && SameTower(entry._Tower, goTower)) return true;
    return false;
}

// Besides answering, it replaces the entry's template with the caller's, so the entry then refers
// to that very object. Bought entries match too.
bool TowerBrain::IsAvailableTowerAndInit(const std::shared_ptr<engine::Template>& goTower) {
    for (ResearchData& entry : _AvailableTowers)
        if (SameTower(entry._Tower, goTower)) {
            entry._Tower = goTower;
            return true;
        }
    return false;
}

// The price is found whether or not the tower has been bought. An unknown tower is logged and
// costs 0, so a caller cannot tell it from a free one by the value alone.
float TowerBrain::GetTowerResearchPrice(const std::shared_ptr<engine::Template>& goTower) const {
    for (const ResearchData& entry : _AvailableTowers)
        if (SameTower(entry._Tower, goTower)) return entry._ResearchCost;
    engine::Log::Error(std::string(kNoSuchTowerError) + " (" + (goTower ? goTower->name() : std::string("none")) + ")",
                       gameObject());
    return 0.0f;
}

// Restarts the timer from zero, which is why Load does not use it to resume research. The tower
// itself is not needed here, because the record already holds its index.
void TowerBrain::StartResearch(const std::shared_ptr<engine::Template>& /*goTower*/, float fTimeResearch) {
    m_PrivateData.m_eBrainState = THINKING;
    CrossFade(kThinkClip);
    m_PrivateData.m_fResearchTime = fTimeResearch;
    m_PrivateData.m_fTimerResearch = 0.0f;
}

// Makes every tower buyable again in both the list and the record, and drops any press or research
// in progress.
void TowerBrain::RestartStage() {
    for (size_t i = 0; i < _AvailableTowers.size(); ++i) {
        _AvailableTowers[i].m_bIsActive = true;
        m_PrivateData.m_tActiveTowers[i] = true;
    }
    m_PrivateData.m_eBrainState = IDLE;
}

void TowerBrain::ShowTutorial(bool bVisible) {
    if (engine::GameObject* pointer = _Tutorial.Get()) pointer->SetActive(bVisible);
}

// ---- the logic tick ----

void TowerBrain::LogicUpdate() {
    // In any other stage mode the whole machine stands still, including the research and display
    // timers.
    if (Tower::StageState() != Level::MODE_NORMAL) return;
    switch (m_PrivateData.m_eBrainState) {
    case IDLE: break;
    case PRESSED: UpdatePressed(); break;
    case START_THINKING: UpdateStartThinking(); break;
    case THINKING: UpdateThinking(); break;
    case FINISHED_THINKING: UpdateFinishedThinking(); break;
    case FINISHED_THINKING2: UpdateFinishedThinking2(); break;
    }
}

// Waits until the press has lasted TIME_PRESSED_TO_SHOW_MENU, then opens the menu. An earlier
// release skips the menu and falls through to IDLE.
void TowerBrain::UpdatePressed() {
    bool held = engine::Input::GetMouseButton(0);
    // Touches are consulted only when no mouse button is held, and only the first one counts. An
    // ended or cancelled touch is still listed, so its phase has to be checked.
    if (!held && engine::Input::touchCount() > 0) {
        const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
        held = phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
    }
    if (held) {
        // Frame time, counted once per frame however many sub-steps the frame has.
        const long long frame = engine::Time::frameCount();
        if (frame != m_nLastPressedFrame) {
            m_nLastPressedFrame = frame;
            m_fTimePressed += engine::Time::deltaTime();
        }
        if (m_fTimePressed < TIME_PRESSED_TO_SHOW_MENU) return;
        PlaySource(_SfxShowIcons);
        if (engine::Animation* anim = m_COAnimation.Get()) {
            anim->Rewind(kIdleClip);
            anim->Play(kIdleClip);
        }
        if (GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get()) menu->ShowMenu();
    }
    m_PrivateData.m_eBrainState = IDLE;
    m_fTimePressed = 0.0f;
}

// Runs each tick until the button's shake effect reports that it is hidden, and only then turns
// the button into the research icon. Changing it sooner would cut into the effect. A button
// without the effect goes on at once.
void TowerBrain::UpdateStartThinking() {
    GuiButtonBrainTower* button = m_COLastPressedButton.Get();
    if (!button) return;
    if (const ScaleShake* scaler = button->COScaleShake();
        scaler && scaler->State() != ScaleShake::eHEAD_STATE::HEAD_STATE_HIDE)
        return;
    button->gameObject()->SetActive(true);
    if (engine::GameObject* price = button->GOPrice()) price->SetActive(false);
    button->InitAsResearchIcon();
    if (GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get()) menu->ShowResearchTower(button);
    const size_t i = static_cast<size_t>(m_PrivateData.m_nResearchIndex);
    // A negative index turns into a huge unsigned value, so this one comparison catches both ends
    // of the range. A bad index gives a research time of 0, which ends on the next thinking tick.
    StartResearch(button->AvailableTower, i < _AvailableTowers.size() ? _AvailableTowers[i]._ResearchTime : 0.0f);
}

void TowerBrain::UpdateThinking() {
    GuiButtonBrainTower* button = m_COLastPressedButton.Get();
    m_PrivateData.m_fTimerResearch += LogicManager::deltaTime();
    // With a research time of 0 this test fails at once, so the division below never sees a zero.
    // A timer at 3 of 12 seconds shows the icon at 0.25.
    if (m_PrivateData.m_fTimerResearch < m_PrivateData.m_fResearchTime) {
        if (button) button->SetIconVisible(m_PrivateData.m_fTimerResearch / m_PrivateData.m_fResearchTime);
        return;
    }
    m_PrivateData.m_fTimerResearch = m_PrivateData.m_fResearchTime;
    CrossFade(kIdleClip);
    // The state moves on before the button is checked, so a missing button cannot hold up the
    // research.
    m_PrivateData.m_eBrainState = FINISHED_THINKING;
    m_PrivateData.m_fTimerShowComleted = 0.0f;
    if (!button) return;
    button->SetIconVisible(1.0f);
    if (GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get()) menu->UnparentThinkingIcon();
    button->InitAsTowerIcon();
    engine::Transform* t = button->transform();
    // UpdateFinishedThinking2 subtracts the same shift again; both places must use the same value
    // or the icon ends up displaced.
    t->SetLocalPosition(t->localPosition() + Vector3(kCompletedShift, kCompletedShift, 0.0f));
    if (engine::GameObject* off = button->GONotActive()) off->SetActive(false);
    if (engine::GameObject* price = button->GOPrice()) price->SetActive(false);
    button->onUnselectTower();
}

void TowerBrain::UpdateFinishedThinking() {
    GuiButtonBrainTower* button = m_COLastPressedButton.Get();
    // Holds here while the icon's object is active. Once it has been deactivated, the icon is
    // brought back with the eureka picture; without a button the state moves on immediately.
    if (button && button->gameObject()->activeSelf()) return;
    if (button) {
        button->gameObject()->SetActive(true);
        button->onClickTower();
        button->SetUV(_StartUvEureka, _EndUvEureka);
    }
    m_PrivateData.m_eBrainState = FINISHED_THINKING2;
    PlaySource(_SfxEndThinking);
}

void TowerBrain::UpdateFinishedThinking2() {
    // UpdateThinking zeroed this timer when the research ended, so the display time starts
    // counting with the first tick in this state.
    m_PrivateData.m_fTimerShowComleted += LogicManager::deltaTime();
    if (m_PrivateData.m_fTimerShowComleted < kTimeShowCompleted) return;
    GuiButtonBrainTower* button = m_COLastPressedButton.Get();
    // Set before the unlock and the event, so listeners already find the brain idle and ready for
    // the next press.
    m_PrivateData.m_eBrainState = IDLE;
    if (!button) return;
    engine::Transform* t = button->transform();
    t->SetLocalPosition(t->localPosition() - Vector3(kCompletedShift, kCompletedShift, 0.0f));
    button->InitAsResearchIcon();
    if (GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get()) menu->SetParentThinkingIcon(button->gameObject());
    button->onUnselectTower();
    // A reference of its own keeps the template alive through the unlock and the event, whatever
    // they do to the button.
    const std::shared_ptr<engine::Template> tower = button->AvailableTower;
    if (GUICamera* gui = GUICamera::instance.Get()) gui->UnlockTower(tower);
    EventReasearchCompleted.Invoke(tower ? tower->name() : std::string());
    if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvTowerInvented();
}

// ---- saved state ----

void TowerBrain::Save() const {
    GubboPrefs::SaveObject(kSaveKey, &m_PrivateData);
    // With no button the name stored earlier is left as it was.
    if (const GuiButtonBrainTower* button = m_COLastPressedButton.Get())
        PlayerPrefsWrapper::SetStringSecure(kLastButtonKey, button->gameObject()->name());
}

void TowerBrain::Load() {
    std::optional<PrivateData> record = GubboPrefs::LoadObject<PrivateData>(kSaveKey);
    // Nothing saved leaves the current state untouched.
    if (!record) return;
    // The loop below and RestartStage index these lists by tower, so a record made for a list of
    // another length is refused as a whole, before anything is changed.
    if (record->m_tActiveTowers.size() != _AvailableTowers.size() ||
        record->m_tActiveTowersName.size() != _AvailableTowers.size()) {
        engine::Log::Error(std::string("TowerBrain: the saved record \"") + kSaveKey + "\" has " +
                               std::to_string(record->m_tActiveTowers.size()) + " entries for a list of " +
                               std::to_string(_AvailableTowers.size()) + "; the state is left as it is",
                           gameObject());
        return;
    }
    m_PrivateData = *record;
    GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get();
    for (size_t i = 0; i < _AvailableTowers.size(); ++i) {
        // Copies the saved flags back into the list. The buttons of bought towers are looked up by
        // their saved names and marked as pressed; without a menu that marking is skipped.
        _AvailableTowers[i].m_bIsActive = m_PrivateData.m_tActiveTowers[i];
        if (!m_PrivateData.m_tActiveTowers[i] && menu)
            if (GuiButtonBrainTower* bought = menu->GetButton(m_PrivateData.m_tActiveTowersName[i]))
                bought->SetWasPressed(true);
    }
    // Finds the button by the name Save stored. The result is null without a menu, so each use
    // below allows for that.
    const auto lastButton = [menu] {
        return menu ? menu->GetButton(PlayerPrefsWrapper::GetStringSecure(kLastButtonKey, "")) : nullptr;
    };
    switch (m_PrivateData.m_eBrainState) {
    // Only the button is needed here, since UpdateStartThinking does the rest on the following
    // ticks.
    case START_THINKING: m_COLastPressedButton = lastButton(); break;
    case THINKING: {
        GuiButtonBrainTower* button = lastButton();
        m_COLastPressedButton = button;
        if (button) {
            button->gameObject()->SetActive(true);
            if (engine::GameObject* price = button->GOPrice()) price->SetActive(false);
            button->InitAsResearchIcon();
            // The timer keeps its saved value, so a record at 30 of 120 seconds resumes with the
            // icon at 0.25. A time of 0 is shown as complete instead of being divided by.
            button->SetIconVisible(m_PrivateData.m_fResearchTime > 0.0f
                                       ? m_PrivateData.m_fTimerResearch / m_PrivateData.m_fResearchTime
                                       : 1.0f);
            if (menu) menu->ShowResearchTower(button);
        }
        CrossFade(kThinkClip);
        break;
    }
    case FINISHED_THINKING:
    case FINISHED_THINKING2: {
        // The research was already over when it was saved, so the icon display is not repeated:
        // the brain goes idle and the tower is unlocked straight away.
        m_PrivateData.m_eBrainState = IDLE;
        GuiButtonBrainTower* button = lastButton();
        m_COLastPressedButton = button;
        if (GUICamera* gui = GUICamera::instance.Get(); gui && button) gui->UnlockTower(button->AvailableTower);
        break;
    }
    case IDLE:
    case PRESSED: break;
    }
}
