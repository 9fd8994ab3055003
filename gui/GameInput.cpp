/*
 * Turns touches and the mouse into one stream of down, pressed, clicked and up events, each
 * offered to the dialog manager before the listeners. `Update` polls each touch by index, and the
 * mouse takes part under the reserved number `m_nPenTouchID`, which serves as both its index and
 * its identifier. `ProcessTouch` records when a press began and `OnTouchUp` uses that to tell a
 * click from a hold. The query methods read the engine's input directly and don't depend on those
 * events.
 */
#include "gui/GameInput.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/HelperClass.h"
#include "gui/DialogManager.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector3;

namespace {

constexpr int kMouseButton = 0;
// Frame times are sums of floats: a hold measured as 0.19 s may come out a hair above it.
constexpr double kClickTolerance = 1e-5;

bool InRange(int index) { return index >= 0 && index < Input::touchCount(); }
bool IsPressedPhase(TouchPhase p) { return p == TouchPhase::Moved || p == TouchPhase::Stationary; }
bool IsUpPhase(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

} // namespace

void GameInput::Describe(engine::TypeBuilder& b) {
    b.ExecutionOrder(-100);
    b.Field("_DialogManager", &GameInput::_DialogManager);
}

void GameInput::Awake() {
    Input::SetMultiTouchEnabled(true);
    // Fingers come as touches; the mouse is polled on its own as touch 100.
    m_bMouseAsTouchWas = Input::mouseAsTouch();
    // The previous setting is saved just above, so that `OnDestroy` can put it back. Left on, the
    // mouse could also arrive as a touch.
    Input::SetMouseAsTouch(false);
}

// Recording the starting orientation keeps the first `Update` from reporting a rotation that
// didn't happen.
void GameInput::Start() { m_eCurrentScreenOrientation = engine::Screen::orientation(); }

void GameInput::OnDestroy() { Input::SetMouseAsTouch(m_bMouseAsTouchWas); }

// Unscaled time, so slowing or speeding up the game doesn't change what counts as a click.
double GameInput::Now() { return engine::Time::unscaledTimeAsDouble(); }

void GameInput::Update() {
    // Checked before the active test, so rotations are reported even while input is switched off.
    if (const engine::ScreenOrientation o = engine::Screen::orientation(); o != m_eCurrentScreenOrientation) {
        m_eCurrentScreenOrientation = o;
        EventScreenRotated.Invoke(o);
    }
    if (!m_bIsActive) return;

    if (Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (DialogManager* dm = _DialogManager.Get()) dm->EvKeyBackPressed();
        EventBtnBackPressed.Invoke();
    }
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) ProcessTouch(i);
    // The mouse is polled only in frames without touches, so a finger and the mouse are never
    // processed together.
    if (count == 0) ProcessTouch(m_nPenTouchID);
}

void GameInput::ProcessTouch(int nTouchIndex) {
    const int nTouchID = GetTouchID(nTouchIndex);
    const Vector3 vPos = GetTouchPositionByIndex(nTouchIndex);
    // Down is tested before pressed because a mouse button that has just gone down may also read
    // as held; the order gives each touch one event kind per frame.
    if (GetTouchDownByIndex(nTouchIndex)) {
        // Stored before the dialogs are asked, so the release is timed correctly even when a
        // dialog takes the press.
        m_vTimeButtonPressed[nTouchID] = Now();
        // A dialog that takes the press holds back only the down event; later pressed, clicked and
        // up events still reach the listeners.
        if (DialogManager* dm = _DialogManager.Get(); dm && dm->EvMouseButtonDown(nTouchID, vPos)) return;
        EventTouchDown.Invoke(nTouchID);
        m_vLastMousePos = vPos;
    } else if (GetTouchUpByIndex(nTouchIndex)) {
        OnTouchUp(nTouchID, vPos);
    } else if (GetTouchPressedByIndex(nTouchIndex)) {
        if (DialogManager* dm = _DialogManager.Get()) dm->EvMouseButton(nTouchID, vPos);
        EventTouchPressed.Invoke(nTouchID);
        // Updated after the event, so a listener that calls `DeltaPosition` for the mouse still
        // gets the movement since the previous position.
        m_vLastMousePos = vPos;
    }
}

void GameInput::OnTouchUp(int nTouchID, const Vector3& vPos) {
    auto it = m_vTimeButtonPressed.find(nTouchID);
    // A release with no recorded press is timed from zero, which normally makes it too long for a
    // click.
    const double downAt = it != m_vTimeButtonPressed.end() ? it->second : 0.0;
    const bool clicked = Now() - downAt <= static_cast<double>(TIME_CLICK) + kClickTolerance;
    // The order is fixed: the dialogs hear of the release first, then listeners get the click, if
    // any, and last the up event.
    if (DialogManager* dm = _DialogManager.Get()) dm->EvMouseButtonUp(nTouchID, vPos, clicked);
    if (clicked) EventTouchClicked.Invoke(nTouchID);
    EventTouchUp.Invoke(nTouchID);
    // The entry stays in the map, marked as having no press in progress.
    if (it != m_vTimeButtonPressed.end()) it->second = -1.0;
}

// ---- touch queries ----

Vector3 GameInput::GetPosition(int nID) {
    const int index = GetTouchIndex(nID);
    // An unknown identifier, the mouse's included, gives the mouse position, whereas
    // `GetTouchPositionByID` gives zero for an unknown finger.
    if (index < 0) return Input::mousePosition();
    return engine::ToVector3(Input::GetTouch(index).position);
}

int GameInput::GetTouchID(int nTouchIndex) {
    if (nTouchIndex == m_nPenTouchID) return m_nPenTouchID;
    // There is no range check here, so the index has to be below the touch count.
    return Input::GetTouch(nTouchIndex).fingerId;
}

// Finds where a finger sits in the current touch list, or -1. Keep the identifier across frames,
// not this index, since the list can change as fingers come and go.
int GameInput::GetTouchIndex(int nTouchID) {
    const auto& touches = Input::touches();
    for (size_t i = 0; i < touches.size(); ++i)
        if (touches[i].fingerId == nTouchID) return static_cast<int>(i);
    return -1;
}

Vector3 GameInput::GetTouchPositionByIndex(int nTouchIndex) {
    if (nTouchIndex == m_nPenTouchID) return Input::mousePosition();
    return engine::ToVector3(Input::GetTouch(nTouchIndex).position);
}

bool GameInput::GetTouchDownByIndex(int nTouchIndex) { return GetTouchPhaseByIndex(nTouchIndex, TouchPhase::Began); }

bool GameInput::GetTouchPressedByIndex(int nTouchIndex) {
    if (nTouchIndex == m_nPenTouchID) return Input::GetMouseButton(kMouseButton);
    return InRange(nTouchIndex) && IsPressedPhase(Input::GetTouch(nTouchIndex).phase);
}

bool GameInput::GetTouchUpByIndex(int nTouchIndex) {
    if (nTouchIndex == m_nPenTouchID) return Input::GetMouseButtonUp(kMouseButton);
    return InRange(nTouchIndex) && IsUpPhase(Input::GetTouch(nTouchIndex).phase);
}

bool GameInput::GetTouchPhaseByIndex(int nTouchIndex, TouchPhase cPase) {
    if (nTouchIndex == m_nPenTouchID) {
        // The mouse has no separate moved and stationary phases: a held button answers true to
        // both, even when it is still.
        switch (cPase) {
        case TouchPhase::Began: return Input::GetMouseButtonDown(kMouseButton);
        case TouchPhase::Moved:
        case TouchPhase::Stationary: return Input::GetMouseButton(kMouseButton);
        case TouchPhase::Ended:
        case TouchPhase::Canceled: return Input::GetMouseButtonUp(kMouseButton);
        }
        return false;
    }
    return InRange(nTouchIndex) && Input::GetTouch(nTouchIndex).phase == cPase;
}

namespace {
// The index a by-identifier query reads: 100 for the mouse, else the touch's own index.
int IndexForID(int nTouchID) {
    // The mouse isn't in the touch list, so looking it up there would give -1 and the queries
    // below would ignore it.
    return nTouchID == GameInput::m_nPenTouchID ? GameInput::m_nPenTouchID : GameInput::GetTouchIndex(nTouchID);
}
} // namespace

bool GameInput::GetTouchDownByID(int nTouchID) {
    const int i = IndexForID(nTouchID);
    return i >= 0 && GetTouchDownByIndex(i);
}
bool GameInput::GetTouchPressedByID(int nTouchID) {
    const int i = IndexForID(nTouchID);
    return i >= 0 && GetTouchPressedByIndex(i);
}
bool GameInput::GetTouchUpByID(int nTouchID) {
    const int i = IndexForID(nTouchID);
    return i >= 0 && GetTouchUpByIndex(i);
}
bool GameInput::GetTouchPhaseByID(int nTouchID, TouchPhase cPase) {
    const int i = IndexForID(nTouchID);
    return i >= 0 && GetTouchPhaseByIndex(i, cPase);
}
Vector3 GameInput::GetTouchPositionByID(int nTouchID) {
    const int i = IndexForID(nTouchID);
    return i >= 0 ? GetTouchPositionByIndex(i) : Vector3::Zero();
}

bool GameInput::GetMouseButtonDown(int nID) {
    // Unlike the `GetTouch...ByID` queries, this group obeys the active flag and looks only at the
    // touch list.
    if (!m_bIsActive) return false;
    const int i = GetTouchIndex(nID);
    return i >= 0 && Input::GetTouch(i).phase == TouchPhase::Began;
}
bool GameInput::GetMouseButton(int nID) {
    if (!m_bIsActive) return false;
    const int i = GetTouchIndex(nID);
    return i >= 0 && IsPressedPhase(Input::GetTouch(i).phase);
}
bool GameInput::GetMouseButtonUp(int nID) {
    if (!m_bIsActive) return false;
    const int i = GetTouchIndex(nID);
    return i >= 0 && IsUpPhase(Input::GetTouch(i).phase);
}

bool GameInput::GetKeyDown(engine::KeyCode key) { return m_bIsActive && Input::GetKeyDown(key); }
bool GameInput::GetKeyUp(engine::KeyCode key) { return m_bIsActive && Input::GetKeyUp(key); }
bool GameInput::GetKey(engine::KeyCode key) { return m_bIsActive && Input::GetKey(key); }

int GameInput::touchCount() { return Input::touchCount(); }

int GameInput::NumTouchPressed() {
    int n = 0;
    // Counts fingers already held; one that began or ended this frame is left out, and so is the
    // mouse.
    for (const engine::Touch& t : Input::touches())
        if (IsPressedPhase(t.phase)) ++n;
    return n;
}

// The argument is passed on as a touch index, not as a finger identifier.
bool GameInput::Moved(int nID) { return GetTouchPhaseByIndex(nID, TouchPhase::Moved); }

Vector3 GameInput::DeltaPosition(int nTouchID) {
    if (nTouchID == m_nPenTouchID) {
        const Vector3 m = Input::mousePosition();
        // Measured from the last position `ProcessTouch` stored, so between events it gives the
        // movement not yet processed.
        return Vector3(m.x - m_vLastMousePos.x, m.y - m_vLastMousePos.y, 0.0f);
    }
    const int i = GetTouchIndex(nTouchID);
    return i >= 0 ? engine::ToVector3(Input::GetTouch(i).deltaPosition) : Vector3::Zero();
}

// ---- accelerometer ----

Vector3 GameInput::acceleration() { return Input::acceleration(); }
// Rotates the raw reading by the stored calibration; `CalibrateAccelerometr` has to run first for
// it to differ from the raw one.
Vector3 GameInput::calibratedAcceleration() { return m_vCalibrationQuaternion * Input::acceleration(); }
Vector3 GameInput::GetFixAcceleration(const Vector3& acceleration, const engine::Quaternion& calibrationQuaternion) {
    return HelperClass::FixAcceleration(acceleration, calibrationQuaternion);
}
engine::Quaternion GameInput::GetCalibrateAccelerometer() { return HelperClass::CalibrateAccelerometer(); }
void GameInput::CalibrateAccelerometr() { m_vCalibrationQuaternion = GetCalibrateAccelerometer(); }

void GameInput::Log(std::string_view log) { engine::Log::Info("GameInput: " + std::string(log)); }

// Returns the shared state to its starting values; the identity rotation makes the calibrated
// acceleration equal the raw one again.
void GameInput::ResetStatics() {
    m_bIsActive = true;
    m_vLastMousePos = Vector3::Zero();
    m_vCalibrationQuaternion = engine::Quaternion::Identity();
}
