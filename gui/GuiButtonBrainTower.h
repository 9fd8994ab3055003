#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine
class FastGUITextureC;
class ScaleShake;

// One button of the research menu: the tower kind it researches, its price (child "Price") and an
// inactive look (child "Tower-off") shown while the price cannot be paid. Once bought, the research
// building uses the same button as its progress icon: anchored at the bottom-left corner it fills
// upwards from the bottom `OffsetDelta` share of its picture as the research runs.
class GuiButtonBrainTower : public engine::Component {
public:
    static constexpr const char* kNotActiveName = "Tower-off";
    static constexpr const char* kPriceName = "Price";

    // ---- designer-set ----
    std::shared_ptr<engine::Template> AvailableTower;
    float OffsetDelta = 0.2f; // share of the picture always shown in research mode

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Reads the research price of the tower and writes it (fraction dropped) into "Price".
    void InitButton();
    void EvClick();
    virtual void onClickTower();
    virtual void onUnselectTower();
    void EnableHideObject() { onUnselectTower(); }
    void Restart();
    // Research progress 0..1: the picture shows its bottom OffsetDelta + (1 - OffsetDelta) * p.
    virtual void SetIconVisible(float fPercent);
    virtual void InitAsResearchIcon();
    virtual void InitAsTowerIcon();
    virtual void SetUV(const engine::Vector2& uvStart, const engine::Vector2& uvEnd);
    void EventEndHiding();

    engine::GameObject* GONotActive() const;
    engine::GameObject* GOPrice() const;
    ScaleShake* COScaleShake() const;
    FastGUITextureC* COFastGUI() const;
    engine::MeshRenderer* COMeshActive() const;
    bool WasPressed() const { return m_bWasPressed; }
    void WasPressed(bool b) { m_bWasPressed = b; }
    void SetWasPressed(bool b) { m_bWasPressed = b; }
    // Anchored as a research icon (bottom-left) rather than a tower icon (centre).
    bool IsResearchIcon() const { return m_bResearchIcon; }
    // The last research progress shown.
    float IconPercent() const { return m_fIconPercent; }
    // The picture's UV rectangle as last set.
    const engine::Vector2& UvStart() const { return m_vUvStart; }
    const engine::Vector2& UvEnd() const { return m_vUvEnd; }
    float TowerCost() const { return m_fTowerCost; }

private:
    void SetQuadAnchor(int eAnchor);

    engine::Handle<ScaleShake> m_COScaleShake;
    engine::Handle<FastGUITextureC> m_COFastGUI;
    engine::Handle<FastGUITextureC> m_COFastGUINotActive;
    engine::Handle<engine::MeshRenderer> m_COMeshActive;
    engine::Handle<engine::GameObject> m_GONotActive;
    engine::Handle<engine::GameObject> m_GOPrice;
    bool m_bWasPressed = false;
    engine::Vector2 m_vDeltaUV;
    float m_fOffsetDeltaUV = 0.0f;
    float m_fOffsetDeltaSize = 0.0f;
    engine::Vector2 m_vStartUV;
    engine::Vector2 m_vEndUV;
    float m_fSizeY = 0.0f;
    float m_fTowerCost = 0.0f;
    bool m_bResearchIcon = false;
    float m_fIconPercent = 1.0f;
    engine::Vector2 m_vUvStart;
    engine::Vector2 m_vUvEnd{1.0f, 1.0f};
};
