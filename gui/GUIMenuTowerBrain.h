#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}
class GuiButtonBrainTower;

// The research menu: a ring of buttons around the research building's screen point, one for each
// tower kind the building still offers, opened by holding the building. A bought button closes the
// menu and becomes the research building's progress icon at the thinking spot beside it.
class GUIMenuTowerBrain : public engine::Component {
public:
    static constexpr float DIST_RADIUS = 48.0f; // radius of the button ring in GUI world units
    static constexpr engine::Vector3 THINK_ICON_OFFSET{15.0f, 15.0f, 0.0f};
    static constexpr float kThinkIconDepth = 2.5f;
    static constexpr float kBrainPointHeight = 0.5f;
    static constexpr const char* kSecondMenuError = "Moze byc tylko jedno menu dla brain !!!";

    static inline engine::Handle<GUIMenuTowerBrain> instance;

    // ---- designer-set ----
    engine::Handle<engine::GameObject> _ThinkingIcon;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;

    // Built once when the stage is set up: the menu's place from the research building's screen
    // point, and the buttons the building offers. Without a building every child is switched off.
    void InitMenu();
    virtual void ShowMenu();
    virtual void HideMenu();
    void EvPausePressed() { HideMenu(); }
    // Lays the buttons not yet bought on a circle: the first straight above the centre, the others
    // counter-clockwise at equal angles.
    void UpdateScreenPos();
    GuiButtonBrainTower* GetButton(const std::string& strName) const;
    virtual void ShowResearchTower(GuiButtonBrainTower* coButton);
    virtual void UnparentThinkingIcon();
    virtual void SetParentThinkingIcon(engine::GameObject* goParent);
    void Restart();
    void ShowResearchComplited(GuiButtonBrainTower* /*coButton*/) {}

    bool IsVisible() const { return m_bIsVisible; }
    const std::vector<engine::Handle<GuiButtonBrainTower>>& ActiveTowers() const { return m_vActiveTowers; }
    const std::vector<engine::Handle<GuiButtonBrainTower>>& Buttons() const { return m_vActiveTowers; }
    // Lists a button the research building offers.
    void AddButton(GuiButtonBrainTower* coButton);
    const engine::Vector3& IconsWorldPos() const { return m_vIconsWorldPos; }

protected:
    std::vector<engine::Handle<GuiButtonBrainTower>> m_vActiveTowers;
    bool m_bIsVisible = false;

private:
    engine::Vector3 m_vBrainScreenPos;
    engine::Vector3 m_vIconsWorldPos;
    float m_fInitZPos = 10.0f;
};
