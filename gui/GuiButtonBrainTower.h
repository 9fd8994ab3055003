#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "effects/ScaleShake.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Template;
} // namespace engine

// One button of the research menu: the tower template it researches, its pop-in / pop-out scaler
// (found among its children), its "Price" and "Tower-off" children. The research building uses a
// bought button as the research's progress icon: anchored at its bottom-left corner as a research
// icon, filled from the bottom (SetIconVisible), shown with a completion picture (SetUV), then
// anchored at its centre again as a tower icon. A button's pop-out, once it has shrunk, hides its
// object.
class GuiButtonBrainTower : public engine::Component {
public:
    // ---- designer-set ----
    std::shared_ptr<engine::Template> AvailableTower;
    float OffsetDelta = 0.2f;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void OnDestroy() override;

    // The price of the research, from the research building.
    void InitButton();
    // The tap: an offered button, affordable and fully shown, whose tower the research building
    // still offers, takes the price, is marked bought, starts the research and closes the menu.
    // Anything else does nothing (no money is taken for a research that cannot start).
    void EvClick();
    float TowerCost() const { return m_fTowerCost; }

    ScaleShake* COScaleShake() const { return m_COScaleShake.Get(); }
    engine::GameObject* GOPrice() const { return m_GOPrice.Get(); }
    engine::GameObject* GONotActive() const { return m_GONotActive.Get(); }
    bool WasPressed() const { return m_bWasPressed; }
    void SetWasPressed(bool b) { m_bWasPressed = b; }

    // Anchored at the bottom-left corner (research) or at the centre (tower icon).
    virtual void InitAsResearchIcon() { m_bResearchIcon = true; }
    virtual void InitAsTowerIcon() { m_bResearchIcon = false; }
    // The research's progress 0..1.
    virtual void SetIconVisible(float fPercent) { m_fIconPercent = fPercent; }
    // The picture's UV rectangle.
    virtual void SetUV(const engine::Vector2& uvStart, const engine::Vector2& uvEnd) {
        m_vUvStart = uvStart;
        m_vUvEnd = uvEnd;
    }
    // Pop-in and pop-out.
    virtual void onClickTower();
    virtual void onUnselectTower();
    // The pop-out has ended: the object is hidden.
    void EventEndHiding();

    bool IsResearchIcon() const { return m_bResearchIcon; }
    float IconPercent() const { return m_fIconPercent; }
    const engine::Vector2& UvStart() const { return m_vUvStart; }
    const engine::Vector2& UvEnd() const { return m_vUvEnd; }

private:
    engine::Handle<ScaleShake> m_COScaleShake;
    engine::Handle<engine::GameObject> m_GOPrice;
    engine::Handle<engine::GameObject> m_GONotActive;
    bool m_bWasPressed = false;
    float m_fTowerCost = 0.0f;
    bool m_bResearchIcon = false;
    float m_fIconPercent = 1.0f;
    engine::Vector2 m_vUvStart;
    engine::Vector2 m_vUvEnd{1.0f, 1.0f};
};
