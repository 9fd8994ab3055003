#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "powerups/PowerUpSlot.h"
#include "powerups/PowerUpStage.h"

namespace engine {
class GameObject;
}
class FastGUITextureC;

// A HUD power-up slot: it holds a caught item (shown with the item's picture) until the player
// fires it by dragging the slot to the left by more than `_NumPixelsDrag` pixels and letting go;
// the power-up manager then starts the effect at the release point and the slot takes the next
// waiting item or hides. A shorter drag (or one in any other direction) springs the slot back
// along `_AnimReturn` and shows the hint for `_HintActiveTime`. Opening a help page (TUTORIAL)
// during a drag cancels it. Frame time throughout.
class GUIButtonPowerUp : public engine::Component, public PowerUpSlot {
public:
    // ---- designer-set ----
    int _NumPixelsDrag = 20;
    engine::Handle<FastGUITextureC> _COFastGUI;
    engine::AnimationCurve _AnimReturn = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float _ReturnTime = 0.5f;
    engine::Handle<engine::GameObject> _Hint;
    float _HintActiveTime = 1.0f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    // ---- PowerUpSlot ----
    PowerUpStage* ActivePowerUp() const override { return m_COActivePowerUp.Get(); }
    void SetActivePowerUp(PowerUpStage* powerUp) override;

    bool Visible() const;
    void Visible(bool bVisible);
    void EvClick();
    void EvClickTouch(int) { EvClick(); }
    // The picture of that item kind on the slot's own quad, or on the given one.
    void SetPowerUp(PowerUpStage::EPowerUp eCurrPowerUp);
    void SetPowerUp(PowerUpStage::EPowerUp ePowerUp, FastGUITextureC* coFastGUI);
    bool Pressed() const { return m_bButtonPressed; }
    bool HintShown() const { return m_bHintEnabled; }

private:
    void PressStep();
    void PutBack();
    void ShowHint(bool bShow);

    bool m_bButtonPressed = false;
    bool m_bHintEnabled = false;
    float m_fHintTimer = 0.0f;
    engine::Vector3 m_vLastPosPressed;
    engine::Handle<PowerUpStage> m_COActivePowerUp;
    engine::Vector3 m_vInitBtnPos;
    float m_fReturnTimer = 0.0f;
    engine::Vector3 m_vReturnDir;
    engine::Vector3 m_vLastMousePos;
};
