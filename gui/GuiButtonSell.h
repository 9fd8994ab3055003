#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class MeshRenderer;
class TextMesh;
} // namespace engine
class DialogInOut;
class ProgressRing;
class Tower;

// The tower menu's sell button: shows what the sale pays and sells when held down for
// `_TimeToPress` seconds of frame time; its ring fills while held and drains at the same rate
// once released, so a second press goes on from the present fill.
class GuiButtonSell : public engine::Component {
public:
    static inline engine::Handle<GuiButtonSell> instance;

    // ---- designer-set ----
    std::shared_ptr<engine::Template> FxTowerSell; // made at the tower when sold; optional
    engine::Handle<engine::GameObject> _TextSellPrice;
    engine::Handle<DialogInOut> _ScaleShake; // show/hide transition, on the button's own object
    engine::Handle<engine::MeshRenderer> _MeshUpgradeProgress;
    engine::Handle<ProgressRing> _ProgressRing;
    float _TimeToPress = 0.5f;
    float _ScaleAfterPressed = 1.2f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void onClickTower(Tower* tower);
    void EvClick();
    void SellTower();
    void UpdateTowerCost();
    void EventUpgradeTower(Tower* coTower);
    void onUnselectTower();
    void onSellTower(Tower* tower);
    void Restart() { onUnselectTower(); }
    void EvEndHiding();
    void SetVisibleProgress(bool bVisible);

    bool Locked() const { return m_bLocked; }
    void Locked(bool bLocked);
    bool Pressed() const { return m_bPressed; }
    float TimePressed() const { return m_fTimePressed; }
    Tower* COTower() const;
    engine::TextMesh* PriceText() const;

private:
    void SetRingPercent();

    engine::Handle<engine::MeshRenderer> m_COMeshObj;
    engine::Handle<Tower> m_COTower;
    engine::Handle<engine::TextMesh> m_COTextSellPrice;
    float m_fTimePressed = 0.0f;
    bool m_bPressed = false;
    bool m_bLocked = false;
    engine::Vector3 m_vInitScale = engine::Vector3::One();
};
