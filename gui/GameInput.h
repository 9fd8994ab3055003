#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchPhase.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Screen.h"
#include "foundation/Delegate.h"

class DialogManager;

// The one place where touches, the mouse and the back key are polled. A scene holds it once;
// every frame it turns them into the static events below, offering each touch down, held and up to
// the dialog manager (`_DialogManager`) first.
//
// Touches are named by their finger identifier. While no finger is on the screen the left mouse
// button is polled as the touch `m_nPenTouchID` (100), and every query given 100, as an index or
// as an identifier, answers for the mouse. Positions are screen pixels (x, y, 0), origin bottom-left.
//
// Per frame, in order: a changed screen orientation raises EventScreenRotated (also while
// inactive); then, only while IsActive: the back key (Escape) goes to the dialog manager, then
// EventBtnBackPressed; then each touch by index (or the mouse as 100 when there is none):
//  - down: its time is recorded; a down the dialog manager takes is consumed, otherwise
//    EventTouchDown is raised;
//  - up: the dialog manager hears it (with the click flag), then EventTouchClicked when it was held
//    at most TIME_CLICK, then EventTouchUp: an up is never consumed;
//  - held: the dialog manager hears it, then EventTouchPressed.
// The click window is measured in real (unscaled) time, so taps work the same under fast-forward.
class GameInput : public engine::Component {
public:
    using delegateTouch = Delegate<int>;

    // The longest hold, in real seconds, that still counts as a click (inclusive).
    static constexpr float TIME_CLICK = 0.19f;
    // The identifier and index that stand for the mouse.
    static constexpr int m_nPenTouchID = 100;

    static inline delegateTouch EventTouchDown;
    static inline delegateTouch EventTouchUp;
    static inline delegateTouch EventTouchClicked;
    static inline delegateTouch EventTouchPressed;
    static inline Delegate<> EventBtnBackPressed;
    // Declared for listeners; nothing raises it.
    static inline Delegate<float> EventMouseScrolled;
    static inline Delegate<engine::ScreenOrientation> EventScreenRotated;

    // ---- designer-set ----
    // Gets the first refusal of every touch down, held and up and of the back key; without it the
    // touches go straight to the static events.
    engine::Handle<DialogManager> _DialogManager;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The master switch: while false no event is raised and the key queries answer false.
    static bool IsActive() { return m_bIsActive; }
    static void SetIsActive(bool bActive) { m_bIsActive = bActive; }

    // ---- touch queries ----
    // Position of the touch with that identifier; the mouse position when no touch has it.
    static engine::Vector3 GetPosition(int nID);
    // Finger identifier of the touch at that index (100 answers 100).
    static int GetTouchID(int nTouchIndex);
    // Index of the touch with that identifier, -1 when none has it.
    static int GetTouchIndex(int nTouchID);
    static engine::Vector3 GetTouchPositionByIndex(int nTouchIndex);
    static bool GetTouchDownByIndex(int nTouchIndex);
    static bool GetTouchPressedByIndex(int nTouchIndex);
    static bool GetTouchUpByIndex(int nTouchIndex);
    static bool GetTouchPhaseByIndex(int nTouchIndex, engine::TouchPhase cPase);
    static bool GetTouchDownByID(int nTouchID);
    static bool GetTouchPressedByID(int nTouchID);
    static bool GetTouchUpByID(int nTouchID);
    static bool GetTouchPhaseByID(int nTouchID, engine::TouchPhase cPase);
    static engine::Vector3 GetTouchPositionByID(int nTouchID);
    // Down / held / released this frame of the touch with that identifier, while active; false
    // when no finger has it (so always for 100).
    static bool GetMouseButtonDown(int nID);
    static bool GetMouseButton(int nID);
    static bool GetMouseButtonUp(int nID);
    // The engine's key state while active, else false.
    static bool GetKeyDown(engine::KeyCode key);
    static bool GetKeyUp(engine::KeyCode key);
    static bool GetKey(engine::KeyCode key);
    static int touchCount();
    // Touches in phase Moved or Stationary.
    static int NumTouchPressed();
    // GetTouchPhaseByIndex(nID, Moved).
    static bool Moved(int nID);
    // Movement since the previous frame, (dx, dy, 0): for 100 the mouse against the position stored
    // after the last down or held event; for a finger its own movement of this frame.
    static engine::Vector3 DeltaPosition(int nTouchID);

    // ---- accelerometer ----
    static engine::Vector3 acceleration();
    static engine::Vector3 calibratedAcceleration();
    static engine::Vector3 GetFixAcceleration(const engine::Vector3& acceleration,
                                              const engine::Quaternion& calibrationQuaternion);
    // The inverse of the rotation that turns (0, 0, -1) into the present acceleration.
    static engine::Quaternion GetCalibrateAccelerometer();
    static void CalibrateAccelerometr();

    // Writes "GameInput: " and the text to the log.
    static void Log(std::string_view log);

    // Back to a fresh run's static state (tests): active, no calibration, no stored mouse position.
    static void ResetStatics();

private:
    void ProcessTouch(int nTouchIndex);
    void OnTouchUp(int nTouchID, const engine::Vector3& vPos);
    static double Now();

    engine::ScreenOrientation m_eCurrentScreenOrientation = engine::ScreenOrientation::Unknown;
    // Real time of each touch's last down; -1 once that touch went up.
    std::map<int, double> m_vTimeButtonPressed;
    bool m_bMouseAsTouchWas = true;

    static inline bool m_bIsActive = true;
    static inline engine::Vector3 m_vLastMousePos;
    static inline engine::Quaternion m_vCalibrationQuaternion;
};
