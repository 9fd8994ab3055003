/*
 * Shows the held power-up as a picture that can be dragged: a release far enough to the left uses
 * the item, a shorter one lets the button slide home. SetActivePowerUp supplies the item, EvClick
 * starts the press, and Update then runs either PressStep or the slide. The drag distance is
 * judged in screen pixels, while the button itself moves in world space and slides in local space.
 */
#include "gui/GUIButtonPowerUp.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUICamera.h"
#include "powerups/PowerUpManager.h"
#include "stage/Level.h"

namespace {
// The item pictures are the power-up cells of the sprite atlas: cell 8 + kind of an 8 x 8 grid.
constexpr int kAtlasColumns = 8;
constexpr int kFirstItemCell = 8;

Level::EGameState StageState() {
    const Level* level = Level::instance.Get();
    // Without a level this reports a state other than normal play, so EvClick refuses the press.
    return level ? level->StageState() : Level::FADE_IN;
}
} // namespace

void GUIButtonPowerUp::Describe(engine::TypeBuilder& b) {
    b.Field("_NumPixelsDrag", &GUIButtonPowerUp::_NumPixelsDrag);
    b.Field("_COFastGUI", &GUIButtonPowerUp::_COFastGUI);
    b.Field("_AnimReturn", &GUIButtonPowerUp::_AnimReturn);
    b.Field("_ReturnTime", &GUIButtonPowerUp::_ReturnTime);
    b.Field("_Hint", &GUIButtonPowerUp::_Hint);
    b.Field("_HintActiveTime", &GUIButtonPowerUp::_HintActiveTime);
    b.Message("EvClick", &GUIButtonPowerUp::EvClickTouch);
}

void GUIButtonPowerUp::Awake() {
    // The position laid out in the scene is the home that PutBack and the return slide lead to.
    m_vInitBtnPos = transform()->localPosition();
    if (!_COFastGUI) _COFastGUI = GetComponentInChildren<FastGUITextureC>(true);
    Visible(false);
}

bool GUIButtonPowerUp::Visible() const { return gameObject()->activeSelf(); }

void GUIButtonPowerUp::Visible(bool bVisible) {
    gameObject()->SetActive(bVisible);
    // The hint is an object of its own, so it is switched off explicitly along with the button.
    if (!bVisible) ShowHint(false);
}

void GUIButtonPowerUp::ShowHint(bool bShow) {
    m_bHintEnabled = bShow;
    // Reset on each call, so showing the hint again gives it the full _HintActiveTime.
    m_fHintTimer = 0.0f;
    if (engine::GameObject* hint = _Hint.Get()) hint->SetActive(bShow);
}

void GUIButtonPowerUp::SetActivePowerUp(PowerUpStage* powerUp) {
    m_COActivePowerUp = powerUp;
    if (!powerUp) {
        // Ends a running press, so the button does not go on with an old drag when it is next
        // shown.
        m_bButtonPressed = false;
        Visible(false);
        return;
    }
    SetPowerUp(powerUp->PowerUpType());
    PutBack();
    Visible(true);
}

void GUIButtonPowerUp::SetPowerUp(PowerUpStage::EPowerUp eCurrPowerUp) { SetPowerUp(eCurrPowerUp, _COFastGUI.Get()); }

void GUIButtonPowerUp::SetPowerUp(PowerUpStage::EPowerUp ePowerUp, FastGUITextureC* coFastGUI) {
    if (!coFastGUI) return;
    const int kind = static_cast<int>(ePowerUp);
    if (kind < PowerUpStage::EARTHQUAKE || kind > PowerUpStage::TORNADO) {
        engine::Log::Error("Power Up nie jest obsluzony - " + std::to_string(kind), gameObject());
        // An unknown kind collapses the picture rectangle to a single point instead of showing a
        // wrong item.
        coFastGUI->UvStart = coFastGUI->UvEnd = engine::Vector2(0.0f, 0.0f);
    } else {
        // For an in-range kind of 3 the cell is 11: column 3, row 1, each cell 0.125 wide, so the
        // UVs run from (0.375, 0.125) to (0.5, 0.25).
        const int cell = kFirstItemCell + kind;
        const float size = 1.0f / static_cast<float>(kAtlasColumns);
        const engine::Vector2 start(static_cast<float>(cell % kAtlasColumns) * size,
                                    static_cast<float>(cell / kAtlasColumns) * size);
        coFastGUI->UvStart = start;
        coFastGUI->UvEnd = engine::Vector2(start.x + size, start.y + size);
    }
    coFastGUI->UpdateUVs();
}

void GUIButtonPowerUp::EvClick() {
    if (StageState() != Level::MODE_NORMAL || !m_COActivePowerUp) return;
    m_bButtonPressed = true;
    // In screen pixels for now, to measure the drag; PressStep later reuses the same member for
    // the slide's starting position.
    m_vLastPosPressed = engine::Input::mousePosition();
    m_vLastMousePos = m_vLastPosPressed;
    m_fReturnTimer = 0.0f;
}

void GUIButtonPowerUp::PutBack() {
    transform()->SetLocalPosition(m_vInitBtnPos);
    m_fReturnTimer = 0.0f;
}

void GUIButtonPowerUp::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_bHintEnabled) {
        m_fHintTimer += dt;
        if (m_fHintTimer >= _HintActiveTime) ShowHint(false);
    }
    if (m_bButtonPressed) {
        PressStep();
        return;
    }
    if (m_fReturnTimer > 0.0f) {
        m_fReturnTimer -= dt;
        // The curve gets the elapsed share of the slide: with _ReturnTime 0.5 and 0.125 left it is
        // evaluated at 0.75. When the time runs out, PutBack sets the exact home position,
        // whatever the curve ends on.
        if (m_fReturnTimer > 0.0f && _ReturnTime > 0.0f)
            transform()->SetLocalPosition(m_vLastPosPressed +
                                          m_vReturnDir * _AnimReturn.Evaluate(1.0f - m_fReturnTimer / _ReturnTime));
        else PutBack();
    }
}

void GUIButtonPowerUp::PressStep() {
    if (StageState() == Level::TUTORIAL) {
        m_bButtonPressed = false;
        PutBack();
        return;
    }
    const engine::Vector3 mouse = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonUp(0)) {
        m_bButtonPressed = false;
        // Only movement to the left counts: pressed at x 300 and released at 220 gives 80, which
        // must exceed _NumPixelsDrag, while a drag to the right gives a negative number.
        if (m_vLastPosPressed.x - mouse.x > static_cast<float>(_NumPixelsDrag)) {
            PowerUpManager* manager = PowerUpManager::singleton();
            PowerUpStage* item = m_COActivePowerUp.Get();
            if (manager && item) manager->ActivatePowerUp(item);
            // Asked for after the activation, so the manager can offer its next item; null hides
            // the button.
            SetActivePowerUp(manager ? manager->GetCashedPowerUp() : nullptr);
            // SetActivePowerUp returns early on null without moving the button, so it is put home
            // here for that case.
            PutBack();
            return;
        }
        // From here on this is a local position: the slide runs from it along m_vReturnDir, the
        // whole way home.
        m_vLastPosPressed = transform()->localPosition();
        m_vReturnDir = m_vInitBtnPos - m_vLastPosPressed;
        m_fReturnTimer = _ReturnTime;
        ShowHint(true);
        return;
    }
    if (!engine::Input::GetMouseButton(0)) return;
    const GUICamera* gui = GUICamera::instance.Get();
    const engine::Camera* cam = gui ? gui->COGUICamera() : nullptr;
    if (cam) {
        const engine::Vector3 now = cam->ScreenToWorldPoint(engine::Vector3(mouse.x, mouse.y, 0.0f));
        const engine::Vector3 before =
            cam->ScreenToWorldPoint(engine::Vector3(m_vLastMousePos.x, m_vLastMousePos.y, 0.0f));
        // Adding the pointer's movement, not setting its position, keeps the button from jumping
        // its centre under the pointer.
        transform()->SetPosition(transform()->position() + (now - before));
    }
    m_vLastMousePos = mouse;
}
