#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

// The stage's tap routing. A new touch that no dialog took goes, by ray casts from the stage
// camera, first to coins, gems and items (layer 13, "EvMouseLBClick" with the hit point), then to
// the GUI buttons (the GUI root's pass), then to towers and the research building (layer 14); ray
// hits are taken nearest first. A held touch sweeps coins and gems and leaves a finger trail; the
// back key goes to the GUI root's back action. While the camera flies in everything is ignored.
//
// A desktop's keys stand in for the HUD buttons: P or Space pauses and resumes (as the back key),
// F toggles fast-forward, N calls the next wave now. Each acts through its button, so a button
// that is hidden or locked ignores its key as it ignores a tap.
//
// `IsActive` (static) gates the plain mouse-button queries of the planet screen; the curtain turns
// it off while it falls and on when it has lifted.
class GameplayInput : public engine::Component {
public:
    static constexpr int kCoinsGemsMask = 1 << 13;
    static constexpr int kTowersMask = 1 << 14;
    static constexpr const char* kBrainTowerTag = "BrainTower";
    static constexpr float TIME_TO_SHOW_TOWER_MENU = 0.2f;
    static constexpr float kFingerFxHeight = 1.0f;

    static inline engine::Handle<GameplayInput> instance;

    // ---- designer-set ----
    bool KILL_MONSTERS_BY_PRESS = false;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static constexpr engine::KeyCode kKeyPause = engine::KeyCode::P;
    static constexpr engine::KeyCode kKeyPauseAlt = engine::KeyCode::Space;
    static constexpr engine::KeyCode kKeyFastForward = engine::KeyCode::F;
    static constexpr engine::KeyCode kKeyNextWave = engine::KeyCode::N;

    static bool IsActive() { return m_bIsActive; }
    static void IsActive(bool bActive) { m_bIsActive = bActive; }
    static bool GetMouseButtonDown(int nIndex);
    static bool GetMouseButton(int nIndex);
    static bool GetMouseButtonUp(int nIndex);

    bool MouseInputLocked() const { return m_bMouseInputLocked; }
    void MouseInputLocked(bool bLocked) { m_bMouseInputLocked = bLocked; }
    engine::GameObject* SelectedTower() const { return m_GOLastTowerPressed.Get(); }

    void EvTouchDown(int nTouchID);
    void EvTouchPressed(int nTouchID);
    void EvTouchUp(int) {}
    void EvBtnBackPressed();
    void UnselectTower();
    bool CheckRayHitCoinsGems(const engine::Ray& ray);
    bool CheckRayHitTowers(const engine::Ray& ray);
    void EmitFxFingerPressed(const engine::Vector3& vScreenPos);
    // A development aid: a press that hits a monster kills it (only with KILL_MONSTERS_BY_PRESS).
    bool CheckHitMonster(const engine::Vector3& vScreenPos);

private:
    static bool StageRay(int nTouchID, engine::Ray& ray);

    engine::Handle<engine::GameObject> m_GOLastTowerPressed;
    bool m_bMouseInputLocked = false;
    static inline bool m_bIsActive = true;
};
