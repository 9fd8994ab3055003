/*
 * Runs a button that buys the research of one tower and whose picture can also be shown partly
 * filled. Awake records the quad's texture coordinates and height; later methods crop or replace
 * them, and EventEndHiding puts them back. InitButton fetches the cost, Update switches between
 * the normal and the not-active look as money changes, and EvClick takes the money and passes the
 * button to TowerBrain. From then on m_bWasPressed stops clicks and look changes until Restart.
 * Hiding ends in EventEndHiding, which switches the object off.
 */
#include "gui/GuiButtonBrainTower.h"

#include <string>

#include "effects/ScaleShake.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUIMenuTowerBrain.h"
#include "stage/GameStatus.h"
#include "towers/TowerBrain.h"

using Anchor = FastGUITextureC::eZaczepienie;

void GuiButtonBrainTower::Describe(engine::TypeBuilder& b) {
    b.Field("AvailableTower", &GuiButtonBrainTower::AvailableTower);
    b.Field("OffsetDelta", &GuiButtonBrainTower::OffsetDelta);
    b.Message("EvClick", &GuiButtonBrainTower::EvClick);
}

void GuiButtonBrainTower::Awake() {
    // Only the first ScaleShake found is used, hence the break.
    for (ScaleShake* s : GetComponentsInChildren<ScaleShake>(true)) {
        m_COScaleShake = s;
        break;
    }
    m_COMeshActive = GetComponent<engine::MeshRenderer>();
    m_COFastGUI = GetComponent<FastGUITextureC>();
    if (FastGUITextureC* quad = m_COFastGUI.Get()) {
        m_vStartUV = quad->UvStart;
        m_vEndUV = quad->UvEnd;
        m_vUvStart = quad->UvStart;
        m_vUvEnd = quad->UvEnd;
        // Splits the picture's height into a part that stays visible, OffsetDelta of it, and a
        // rest that SetIconVisible scales. With OffsetDelta 0.25, y coordinates 0.2 to 0.6 and a
        // height of 80, the fixed part is 0.1 and 20, the scaled part 0.3 and 60.
        const float uvHeight = m_vEndUV.y - m_vStartUV.y;
        m_vDeltaUV = engine::Vector2(m_vEndUV.x - m_vStartUV.x, (1.0f - OffsetDelta) * uvHeight);
        m_fOffsetDeltaUV = OffsetDelta * uvHeight;
        m_fOffsetDeltaSize = OffsetDelta * quad->Wymiary.y;
        m_fSizeY = (1.0f - OffsetDelta) * quad->Wymiary.y;
    }
    if (engine::Transform* t = transform()->Find(kNotActiveName)) {
        m_GONotActive = t->gameObject();
        m_COFastGUINotActive = t->gameObject()->GetComponent<FastGUITextureC>();
    }
    if (engine::Transform* t = transform()->Find(kPriceName)) m_GOPrice = t->gameObject();
    if (ScaleShake* s = m_COScaleShake.Get())
        s->EventEndHiding += engine::Callback<>(this, &GuiButtonBrainTower::EventEndHiding);
}

void GuiButtonBrainTower::OnDestroy() {
    if (ScaleShake* s = m_COScaleShake.Get())
        s->EventEndHiding -= engine::Callback<>(this, &GuiButtonBrainTower::EventEndHiding);
}

void GuiButtonBrainTower::Update() {
    // After the purchase the look must stay as it is, although paying may have brought the money
    // below the cost.
    if (m_bWasPressed) return;
    const GameStatus* status = GameStatus::instance.Get();
    engine::MeshRenderer* picture = m_COMeshActive.Get();
    if (!status || !picture) return;
    const float money = status->m_PrivateData.m_fCurrentMoney;
    engine::GameObject* off = m_GONotActive.Get();
    // The picture's enabled flag serves as the memory of the present look, so objects are switched
    // only when the cost is crossed. At a cost of 150, 149 shows the not-active look and 150 the
    // normal one.
    if (money < m_fTowerCost && picture->enabled()) {
        picture->SetEnabled(false);
        if (off) off->SetActive(true);
    } else if (!picture->enabled() && money >= m_fTowerCost) {
        picture->SetEnabled(true);
        if (off) off->SetActive(false);
    }
}

void GuiButtonBrainTower::InitButton() {
    // The cost stays 0 when there is no building or no research data; EvClick refuses the click in
    // that case.
    m_fTowerCost = 0.0f;
    if (TowerBrain* brain = TowerBrain::instance.Get())
        if (const TowerBrain::ResearchData* d = brain->GetTowerResearchData(AvailableTower))
            m_fTowerCost = d->_ResearchCost;
    // The label drops the fraction, so 149.9 reads "149", while the money checks use the full
    // value.
    if (engine::GameObject* price = m_GOPrice.Get())
        for (engine::TextMesh* text : price->GetComponentsInChildren<engine::TextMesh>(true))
            text->SetText(std::to_string(engine::Mathf::TruncToInt(m_fTowerCost)));
}

void GuiButtonBrainTower::EvClick() {
    if (m_bWasPressed) return;
    GameStatus* status = GameStatus::instance.Get();
    const ScaleShake* s = m_COScaleShake.Get();
    if (!status || status->m_PrivateData.m_fCurrentMoney < m_fTowerCost) return;
    // No money is taken for a research the building can no longer start.
    TowerBrain* brain = TowerBrain::instance.Get();
    if (!brain || !brain->GetTowerResearchData(AvailableTower)) return;
    // Only at rest fully shown (not during the pop-in or its shake); a button without a scaler has
    // nothing to wait for.
    if (s && s->State() != ScaleShake::eHEAD_STATE::HEAD_STATE_SHOW) return;
    // Every refusal lies above this line, so money is taken only for a click that goes through.
    status->m_PrivateData.m_fCurrentMoney -= m_fTowerCost;
    // Set before the calls below, so that a further click arriving during them is turned away.
    m_bWasPressed = true;
    brain->EvButtonBrainTowerClick(this);
    if (GUIMenuTowerBrain* menu = GUIMenuTowerBrain::instance.Get()) menu->HideMenu();
}

void GuiButtonBrainTower::onClickTower() {
    if (ScaleShake* s = m_COScaleShake.Get()) s->StartShowing();
}

// Both ways lead to EventEndHiding: through the scaler's event when there is one, otherwise by the
// direct call.
void GuiButtonBrainTower::onUnselectTower() {
    // Without a scaler the pop-out ends at once.
    if (ScaleShake* s = m_COScaleShake.Get()) s->StartHiding();
    else EventEndHiding();
}

// Makes the button usable again and hides it; it has to be shown anew through onClickTower.
void GuiButtonBrainTower::Restart() {
    m_bWasPressed = false;
    onUnselectTower();
}

// Keeps UvEnd and moves UvStart.y together with the height, so the picture is cropped, not
// squeezed. With the numbers from Awake's example, 0.5 gives UvStart.y 0.35 and height 50, 1 gives
// 0.2 and 80, and 0 leaves 0.5 and 20. fPercent is thus a fraction from 0 to 1, and it is not
// clamped.
void GuiButtonBrainTower::SetIconVisible(float fPercent) {
    m_fIconPercent = fPercent;
    FastGUITextureC* quad = m_COFastGUI.Get();
    if (!quad) return;
    quad->UvStart.y = m_vEndUV.y - m_fOffsetDeltaUV - m_vDeltaUV.y * fPercent;
    quad->Wymiary.y = m_fOffsetDeltaSize + m_fSizeY * fPercent;
    quad->Build();
}

void GuiButtonBrainTower::SetQuadAnchor(int eAnchor) {
    // Both quads get the same anchor so that the two looks stay in the same place; a missing one
    // is skipped.
    for (FastGUITextureC* quad : {m_COFastGUI.Get(), m_COFastGUINotActive.Get()}) {
        if (!quad) continue;
        quad->Zaczepienie = static_cast<FastGUITextureC::eZaczepienie>(eAnchor);
        quad->Build();
    }
}

void GuiButtonBrainTower::InitAsResearchIcon() {
    m_bResearchIcon = true;
    SetQuadAnchor(static_cast<int>(Anchor::LewyDolny));
}
void GuiButtonBrainTower::InitAsTowerIcon() {
    m_bResearchIcon = false;
    SetQuadAnchor(static_cast<int>(Anchor::Center));
}

// The originals in m_vStartUV and m_vEndUV are left alone, so EventEndHiding can undo this change.
void GuiButtonBrainTower::SetUV(const engine::Vector2& uvStart, const engine::Vector2& uvEnd) {
    m_vUvStart = uvStart;
    m_vUvEnd = uvEnd;
    FastGUITextureC* quad = m_COFastGUI.Get();
    if (!quad) return;
    quad->UvStart = uvStart;
    quad->UvEnd = uvEnd;
    quad->Build();
}

void GuiButtonBrainTower::EventEndHiding() {
    FastGUITextureC* quad = m_COFastGUI.Get();
    // A research icon still showing its original start coordinate is left as it is. One cropped by
    // SetIconVisible, say to 0.35 instead of 0.2, no longer matches and is restored like a tower
    // icon.
    const bool researchMode = quad && quad->Zaczepienie == Anchor::LewyDolny && quad->UvStart == m_vStartUV;
    if (quad && !researchMode) {
        quad->Zaczepienie = Anchor::Center;
        quad->UvStart = m_vStartUV;
        quad->UvEnd = m_vEndUV;
        m_vUvStart = m_vStartUV;
        m_vUvEnd = m_vEndUV;
        // The two parts from Awake add up to the full height again, 60 + 20 = 80 in the example.
        quad->Wymiary.y = m_fSizeY + m_fOffsetDeltaSize;
        quad->Build();
        if (FastGUITextureC* off = m_COFastGUINotActive.Get()) {
            off->Zaczepienie = Anchor::Center;
            off->Build();
        }
    }
    // Done in either case, so the button next appears with its picture on; Update then sets the
    // look by the money at hand.
    if (engine::MeshRenderer* picture = m_COMeshActive.Get()) picture->SetEnabled(true);
    gameObject()->SetActive(false);
}

// These accessors give null when Awake found no such child or component, so callers must check.
engine::GameObject* GuiButtonBrainTower::GONotActive() const { return m_GONotActive.Get(); }
engine::GameObject* GuiButtonBrainTower::GOPrice() const { return m_GOPrice.Get(); }
ScaleShake* GuiButtonBrainTower::COScaleShake() const { return m_COScaleShake.Get(); }
FastGUITextureC* GuiButtonBrainTower::COFastGUI() const { return m_COFastGUI.Get(); }
engine::MeshRenderer* GuiButtonBrainTower::COMeshActive() const { return m_COMeshActive.Get(); }
