/*
 * Runs the opening pop-up of the tower places and passes tutorial, restart and lookup calls on to
 * them. Awake collects the places, Init hides all but the first, the camera event leads to
 * ActivatePopUp, and Update then grows one place at a time. m_nIndexPlacePopUp is the place now
 * growing and equals the list size once the run is over; the component's enabled flag is the
 * running state. Free counts and free indexes go by each place's own flag, so hidden or locked
 * places drop out of them.
 */
#include "towers/TowerPlaceManager.h"

#include "foundation/ProgressKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "foundation/ManagerInstance.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/SoundManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "towers/TowerPlace.h"

namespace {

constexpr const char* kIsSaveGameKey = ProgressKeys::kIsSaveGame;
constexpr const char* kNoTextError =
    "Jakis skrypt probuje dodac tekst do miejsc na wieze a nie ma ustawionego obiektu Tekstu w TowerPlace manager";

void SetScale(TowerPlace& place, float s) { place.transform()->SetLocalScale(engine::Vector3(s, s, s)); }

} // namespace

void TowerPlaceManager::Describe(engine::TypeBuilder& b) {
    b.Field("_TimeSinglePopUp", &TowerPlaceManager::_TimeSinglePopUp);
}

void TowerPlaceManager::Awake() {
    ManagerInstance::Register(instance, this);
    m_vPlaces.clear();
    // Children without a TowerPlace are left out, so a list index can differ from the child index.
    for (engine::Transform* child : transform()->children())
        if (TowerPlace* place = child->gameObject()->GetComponent<TowerPlace>()) m_vPlaces.emplace_back(place);
    // Read once, before Start calls Init, whose pop-up check depends on it.
    m_bIsSaveGame = PlayerPrefsWrapper::GetIntSecure(kIsSaveGameKey, 0);
    GameStatus::EventCameraZoomOutEnded += engine::Callback<>(this, &TowerPlaceManager::EvCameraZoomOutEnded);
}

void TowerPlaceManager::Start() { Init(); }

void TowerPlaceManager::OnDestroy() {
    // The event is static and can outlive this object, so the callback has to come off.
    GameStatus::EventCameraZoomOutEnded -= engine::Callback<>(this, &TowerPlaceManager::EvCameraZoomOutEnded);
}

void TowerPlaceManager::EvCameraZoomOutEnded() {
    if (m_bAutoEnablePopUp) ActivatePopUp();
}

void TowerPlaceManager::Init() {
    m_nIndexPlacePopUp = 0;
    m_fTimer = 0.0f;
    m_fTimeShowUp = _TimeSinglePopUp;
    if (PopUpAllowed() && !m_vPlaces.empty()) {
        for (const auto& h : m_vPlaces)
            if (TowerPlace* place = h.Get()) place->SetVisible(false);
        // The first place is active and free at scale 0: it can't be seen yet, but NumFreePlaces
        // already counts it.
        if (TowerPlace* first = m_vPlaces.front().Get()) {
            first->SetVisible(true);
            SetScale(*first, 0.0f);
        }
    }
    // Off in either case, so Update waits for ActivatePopUp.
    SetEnabled(false);
}

void TowerPlaceManager::ActivatePopUp() {
    if (!PopUpAllowed()) return;
    SetEnabled(true);
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(SoundManager::TOWER_PLACE_SHOW);
}

void TowerPlaceManager::Update() {
    const int count = static_cast<int>(m_vPlaces.size());
    const Level* level = Level::instance.Get();
    // Outside MODE_NORMAL the timer stands still and the place keeps its size; without a Level the
    // pop-up runs on.
    if (level && level->StageState() != Level::MODE_NORMAL) return;
    // No places, or a pop-up switched on again after its end: stop without raising the event.
    if (m_nIndexPlacePopUp >= count) {
        SetEnabled(false);
        return;
    }
    m_fTimer += engine::Time::deltaTime();
    TowerPlace* place = m_vPlaces[static_cast<size_t>(m_nIndexPlacePopUp)].Get();
    if (m_fTimer < m_fTimeShowUp) {
        // With 0.2 s per place, 0.05 s in gives scale 0.25.
        if (place) SetScale(*place, m_fTimer / m_fTimeShowUp);
        return;
    }
    if (place) SetScale(*place, 1.0f);
    ++m_nIndexPlacePopUp;
    // Time past the limit is dropped: with 0.2 s per place and frames of 0.15 s, a place finishes
    // at 0.3 s and the next starts from 0. So at most one place finishes per frame.
    m_fTimer = 0.0f;
    if (m_nIndexPlacePopUp < count) {
        if (TowerPlace* next = m_vPlaces[static_cast<size_t>(m_nIndexPlacePopUp)].Get()) {
            next->SetVisible(true);
            SetScale(*next, 0.0f);
        }
        // The first place's sound came from ActivatePopUp; each later one gets a random pitch.
        if (SoundManager* sound = SoundManager::instance.Get())
            sound->PlaySound(SoundManager::TOWER_PLACE_SHOW, engine::Random::Range(kMinPopUpPitch, kMaxPopUpPitch));
        return;
    }
    // Switched off before the event, so listeners find PopUpRunning false and the index at the
    // end.
    SetEnabled(false);
    EventEndPopUpTowerPlaces.Invoke();
}

void TowerPlaceManager::RestartStage() {
    const int count = static_cast<int>(m_vPlaces.size());
    if (m_nIndexPlacePopUp < count) {
        if (TowerPlace* place = m_vPlaces[static_cast<size_t>(m_nIndexPlacePopUp)].Get()) SetScale(*place, 1.0f);
        // With the index at the end, a later ActivatePopUp can't replay the growth; Update just
        // switches itself off.
        m_nIndexPlacePopUp = count;
        SetEnabled(false);
    }
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get()) {
            SetScale(*place, 1.0f);
            // This also frees places that towers had taken; the towers themselves are not touched
            // here.
            place->SetVisible(true);
        }
}

int TowerPlaceManager::NumFreePlaces() const {
    int n = 0;
    for (const auto& h : m_vPlaces)
        if (const TowerPlace* place = h.Get(); place && place->IsFree()) ++n;
    return n;
}

// Valid indexes run from 0 to NumFreePlaces() - 1. With places taken, free, free, index 1 skips
// the first, counts the second as 0 and returns the third.
TowerPlace* TowerPlaceManager::GetFreeTowerPlace(int nIndex) const {
    if (nIndex < 0) return nullptr;
    int n = 0;
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get(); place && place->IsFree())
            if (n++ == nIndex) return place;
    return nullptr;
}

TowerPlace* TowerPlaceManager::GetTowerPlace(const std::string& strTowerPlaceName) const {
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get(); place && place->gameObject()->name() == strTowerPlaceName) return place;
    return nullptr;
}

// Passing false locks and true unlocks, without changing what is visible. A later SetVisible on a
// place overwrites the lock.
void TowerPlaceManager::LockAllPlaces(bool isFree) {
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get()) place->SetIsFree(isFree);
}

// Sets the free flags too, so true also releases taken or locked places.
void TowerPlaceManager::SetAllTowerPlacesVisible(bool bVisible) {
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get()) place->SetVisible(bVisible);
}

void TowerPlaceManager::AddTextToTowerPlace(TowerPlace* coTowerPlace, const std::shared_ptr<engine::Template>& initText,
                                            const engine::Vector3& vOffset) {
    // Checked here because TowerPlace::AddText passes over a null template in silence.
    if (!initText) {
        engine::Log::Error(kNoTextError, gameObject());
        return;
    }
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get(); place && place == coTowerPlace) {
            place->AddText(initText, vOffset);
            return;
        }
}

void TowerPlaceManager::AddTextToTowerPlaces(const std::shared_ptr<engine::Template>& initText,
                                             const engine::Vector3& vOffset) {
    if (!initText) {
        engine::Log::Error(kNoTextError, gameObject());
        return;
    }
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get()) place->AddText(initText, vOffset);
}

void TowerPlaceManager::SetBlendToAllPlaces(const engine::Color& coColor) {
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get()) place->SetBlend(coColor);
}

void TowerPlaceManager::SetBlendToAllTextPlaces(const engine::Color& coColor) {
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get()) place->SetTextBlend(coColor);
}

// Only deactivates the text: the place keeps its handle, so RemoveText still works. The search is
// by object name, so a text under another name stays shown.
void TowerPlaceManager::HideTextInAllPlaces() {
    for (const auto& h : m_vPlaces)
        if (TowerPlace* place = h.Get())
            if (engine::Transform* text = place->transform()->Find(kTextName)) text->gameObject()->SetActive(false);
}

// Counts every child, with or without a TowerPlace. GetTowerPlace compares against these names.
void TowerPlaceManager::EnumerateTowerPlaces() {
    int i = 0;
    for (engine::Transform* child : transform()->children())
        child->gameObject()->SetName(std::string("TowerPlace") + std::to_string(i++));
}
