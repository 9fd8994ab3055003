/*
 * Places and runs the ring of research buttons. InitMenu has to come first: it works out
 * m_vIconsWorldPos and fills m_vActiveTowers, which showing, hiding, laying out and restarting
 * then rely on. The building's point goes from the stage camera to screen space and from there
 * through the GUI camera into the menu's world. ShowResearchTower later takes one button out of
 * the ring to the thinking spot, with the thinking icon attached to it.
 */
#include "gui/GUIMenuTowerBrain.h"

#include <cmath>

#include "effects/ScaleShake.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "gui/CameraStageEnter.h"
#include "gui/GUIButtonNewMonster.h"
#include "gui/GUIButtonPause.h"
#include "gui/GUICamera.h"
#include "gui/GuiButtonBrainTower.h"
#include "towers/TowerBrain.h"

void GUIMenuTowerBrain::Describe(engine::TypeBuilder& b) {
    b.Field("_ThinkingIcon", &GUIMenuTowerBrain::_ThinkingIcon);
}

void GUIMenuTowerBrain::Awake() {
    // A second menu is only logged; `instance` then points to the newer one.
    if (instance && instance.Get() != this) engine::Log::Error(kSecondMenuError, gameObject());
    instance = this;
    // Read before InitMenu moves the menu, which puts this depth back after the camera conversion.
    m_fInitZPos = transform()->position().z;
    GUIButtonNewMonster::EventButtonPressed += engine::Callback<>(this, &GUIMenuTowerBrain::EvPausePressed);
    GUIButtonPause::EventButtonPressed += engine::Callback<>(this, &GUIMenuTowerBrain::EvPausePressed);
}

void GUIMenuTowerBrain::OnDestroy() {
    // The events are static and can outlive this menu, so the callbacks added in Awake must be
    // taken off here.
    GUIButtonNewMonster::EventButtonPressed -= engine::Callback<>(this, &GUIMenuTowerBrain::EvPausePressed);
    GUIButtonPause::EventButtonPressed -= engine::Callback<>(this, &GUIMenuTowerBrain::EvPausePressed);
}

void GUIMenuTowerBrain::InitMenu() {
    // Starting from an empty list keeps a repeated call from listing a button twice.
    m_vActiveTowers.clear();
    m_bIsVisible = false;
    TowerBrain* brain = TowerBrain::instance.Get();
    if (!brain) {
        // Even with no building to place the menu by, the stage camera is still set to the
        // beginning of its fly-in.
        if (engine::Camera* cam = engine::Camera::main())
            if (CameraStageEnter* fly = cam->GetComponent<CameraStageEnter>()) fly->InitBegining();
        for (int i = 0; i < transform()->childCount(); ++i) transform()->GetChild(i)->gameObject()->SetActive(false);
        return;
    }
    engine::Camera* stageCam = engine::Camera::main();
    CameraStageEnter* fly = stageCam ? stageCam->GetComponent<CameraStageEnter>() : nullptr;
    GUICamera* gui = GUICamera::instance.Get();
    const engine::Camera* guiCam = gui ? gui->COGUICamera() : nullptr;
    if (stageCam && guiCam) {
        // The point is taken with the camera where it stands during play, before the fly-in runs.
        if (fly) fly->InitEnd();
        m_vBrainScreenPos =
            stageCam->WorldToScreenPoint(brain->transform()->position() + engine::Vector3(0, 0, kBrainPointHeight));
        // Puts the camera back to the start of the fly-in once the point has been measured.
        if (fly) fly->InitBegining();
        m_vIconsWorldPos = guiCam->ScreenToWorldPoint(m_vBrainScreenPos);
    } else {
        engine::Log::Error("Research menu: no stage or GUI camera to place the menu by", gameObject());
        // Without both cameras the menu stays where it is.
        m_vIconsWorldPos = transform()->position();
    }
    // The z that came out of the conversion is dropped, so the menu keeps its own depth.
    m_vIconsWorldPos.z = m_fInitZPos;
    transform()->SetPosition(m_vIconsWorldPos);
    if (engine::GameObject* icon = _ThinkingIcon.Get()) {
        // For a centre of (100, 60, 10) the icon lands at (115, 75, 12.5).
        icon->transform()->SetPosition(m_vIconsWorldPos + THINK_ICON_OFFSET + engine::Vector3(0, 0, kThinkIconDepth));
        icon->SetActive(false);
    }
    // Two passes: the offered buttons are set up and listed first, then the buttons found are
    // switched off, offered or not, until ShowMenu.
    for (GuiButtonBrainTower* button : GetComponentsInChildren<GuiButtonBrainTower>(false)) {
        if (brain->IsAvailableTower(button->AvailableTower)) {
            button->InitButton();
            m_vActiveTowers.emplace_back(button);
        }
    }
    for (GuiButtonBrainTower* button : GetComponentsInChildren<GuiButtonBrainTower>(false))
        button->gameObject()->SetActive(false);
}

void GUIMenuTowerBrain::ShowMenu() {
    if (m_bIsVisible) return;
    m_bIsVisible = true;
    // Laid out on each opening, so the ring closes up over buttons bought since the last one.
    UpdateScreenPos();
    for (const auto& h : m_vActiveTowers) {
        GuiButtonBrainTower* button = h.Get();
        if (!button || button->WasPressed()) continue;
        button->gameObject()->SetActive(true);
        if (engine::GameObject* price = button->GOPrice()) price->SetActive(true);
        if (engine::GameObject* off = button->GONotActive()) off->SetActive(true);
        button->onClickTower();
    }
}

void GUIMenuTowerBrain::HideMenu() {
    // The pause and new-monster events call this whether or not the menu is open; when it is
    // closed the buttons must not be told to hide again.
    if (!m_bIsVisible) return;
    m_bIsVisible = false;
    for (const auto& h : m_vActiveTowers)
        if (GuiButtonBrainTower* button = h.Get()) button->onUnselectTower();
}

void GUIMenuTowerBrain::UpdateScreenPos() {
    // Bought buttons take no place on the circle, as they may be standing at the thinking spot.
    std::vector<GuiButtonBrainTower*> offered;
    for (const auto& h : m_vActiveTowers)
        if (GuiButtonBrainTower* button = h.Get(); button && !button->WasPressed()) offered.push_back(button);
    if (offered.empty()) return;
    // With four buttons the step is 90 degrees and the offsets are (0, 48), (-48, 0), (0, -48) and
    // (48, 0). The return above keeps an empty list from dividing by zero.
    const float step = 360.0f / static_cast<float>(offered.size());
    for (size_t k = 0; k < offered.size(); ++k) {
        const float theta = static_cast<float>(k) * step * engine::Mathf::Deg2Rad;
        const engine::Vector3 offset(-DIST_RADIUS * std::sin(theta), DIST_RADIUS * std::cos(theta), 0.0f);
        offered[k]->transform()->SetPosition(m_vIconsWorldPos + offset);
    }
}

// Add a button once only: a repeated entry would take two places on the ring. Null is ignored.
void GUIMenuTowerBrain::AddButton(GuiButtonBrainTower* coButton) {
    if (coButton) m_vActiveTowers.emplace_back(coButton);
}

// Bought buttons are found too, since they stay in the list.
GuiButtonBrainTower* GUIMenuTowerBrain::GetButton(const std::string& strName) const {
    for (const auto& h : m_vActiveTowers)
        if (GuiButtonBrainTower* button = h.Get(); button && button->gameObject()->name() == strName) return button;
    return nullptr;
}

void GUIMenuTowerBrain::ShowResearchTower(GuiButtonBrainTower* coButton) {
    if (!coButton) return;
    coButton->transform()->SetPosition(m_vIconsWorldPos + THINK_ICON_OFFSET);
    if (engine::GameObject* icon = _ThinkingIcon.Get()) {
        icon->SetActive(true);
        // The parent is set first because the scale and position below are local to the button.
        icon->transform()->SetParent(coButton->transform());
        icon->transform()->SetLocalScale(engine::Vector3::One());
        icon->transform()->SetLocalPosition(engine::Vector3(-3.083359f, -1.597244f, 2.0f));
    }
    coButton->onClickTower();
}

// Puts the icon back under the menu, so it no longer moves with the button it was attached to.
void GUIMenuTowerBrain::UnparentThinkingIcon() {
    if (engine::GameObject* icon = _ThinkingIcon.Get()) icon->transform()->SetParent(transform());
}

void GUIMenuTowerBrain::SetParentThinkingIcon(engine::GameObject* goParent) {
    if (engine::GameObject* icon = _ThinkingIcon.Get(); icon && goParent)
        icon->transform()->SetParent(goParent->transform());
}

// The list of offered buttons is kept; only the icon and the buttons' own state are reset.
void GUIMenuTowerBrain::Restart() {
    if (engine::GameObject* icon = _ThinkingIcon.Get()) {
        icon->transform()->SetParent(transform());
        icon->SetActive(false);
    }
    for (const auto& h : m_vActiveTowers)
        if (GuiButtonBrainTower* button = h.Get()) button->Restart();
}
