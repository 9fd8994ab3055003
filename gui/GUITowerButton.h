#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "towers/Tower.h"

namespace engine {
class MeshRenderer;
}
class FastGUITextureC;
class FastGUIFadeInOut;

// One tower-buy icon of the HUD's row. Its coloured picture (`_COFastGUIActive`, anchored at its
// bottom-left corner) fills from the bottom as the money grows towards the tower's price, over the
// greyed picture (`_COMeshObjNotActive`); once the tower is affordable the full picture shows, the
// can-buy highlight fades in, a sound plays and a sparkle is emitted. A press (the GUI root's
// "EvClick") that can buy starts carrying a new tower of `AvailableTower` under the finger; it may
// bounce to draw the eye and may be locked. A child text "Price" shows the tower's price. Frame
// time throughout.
class GUITowerButton : public engine::Component {
public:
    // A child text of this name shows the price.
    static constexpr const char* kPriceChild = "Price";

    // ---- designer-set ----
    std::shared_ptr<engine::Template> AvailableTower;
    engine::Handle<engine::MeshRenderer> _COMeshObjActive;
    engine::Handle<engine::MeshRenderer> _COMeshObjNotActive;
    engine::Handle<FastGUITextureC> _COFastGUIActive;
    engine::Handle<engine::MeshRenderer> _COMeshCanBuy;
    engine::Handle<FastGUIFadeInOut> _COCanBuyFadeInOut;
    float _BounceSpeed = 7.0f;
    float _MaxBounceAmplitude = 0.1f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void Update() override;

    // The GUI root's tap.
    void EvClick(int nTouchID);
    // The highlight's fader finished fading in.
    void EvFadeInEnd();

    bool Locked() const { return m_bLocked; }
    void Locked(bool bLocked) { m_bLocked = bLocked; }
    bool EnableBounce() const { return m_bEnableBounce; }
    void EnableBounce(bool bBounce);
    bool IsEnabledTower() const { return m_bEnabled; }
    void SetEnabledTower(bool bEnabled) { m_bEnabled = bEnabled; }
    void SetVisible(bool, bool) {}
    Tower::ETowerType GetTowerType() const { return m_eTowerType; }
    // The tower's price (its cost at level 0, from its template), 0 when unknown.
    int TowerValue() const { return m_nTowerValue; }
    float Percent() const { return m_fPercent; }
    float DestPercent() const { return m_fDestPercent; }
    // The object name of the tower it buys (the template's name).
    const std::string& TowerName() const;

private:
    void ReadTower();
    void TakePicture();
    void ShowFill(float fFill);
    float MoneyShare() const;

    Tower::ETowerType m_eTowerType = Tower::TOWER_RED;
    int m_nTowerValue = 0;
    bool m_bEnabled = true;
    bool m_bLocked = false;
    bool m_bEnableBounce = false;
    engine::Vector2 m_fInitV;
    float m_fDiffV = 0.0f;
    float m_fIconH = 0.0f;
    float m_fPercent = 1.0f;
    float m_fDestPercent = 1.0f;
    float m_fTimerBounce = 0.0f;
    engine::Vector3 m_vInitScale = engine::Vector3::One();
    bool m_bNotActiveShown = false;
};
