#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}
class GuiButtonBrainTower;

// The research menu: the buttons of the tower kinds the stage's research building offers, the
// thinking icon shown on the button under research. One per stage (instance).
class GUIMenuTowerBrain : public engine::Component {
public:
    static constexpr const char* kSecondMenuError = "Moze byc tylko jedno menu dla brain !!!";

    static inline engine::Handle<GUIMenuTowerBrain> instance;

    // ---- designer-set ----
    engine::Handle<engine::GameObject> _ThinkingIcon;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;

    bool IsVisible() const { return m_bIsVisible; }
    // Opens the menu: every listed button not yet bought is shown and pops in.
    virtual void ShowMenu();
    // Closes it: every listed button pops out.
    virtual void HideMenu();
    // The button moves to the research spot, the thinking icon shown on it, and pops in.
    virtual void ShowResearchTower(GuiButtonBrainTower* coButton);
    virtual void UnparentThinkingIcon();
    virtual void SetParentThinkingIcon(engine::GameObject* goParent);
    // The first listed button whose object has that name, or null.
    GuiButtonBrainTower* GetButton(const std::string& strName) const;
    // Lists a button the research building offers.
    void AddButton(GuiButtonBrainTower* coButton);
    const std::vector<engine::Handle<GuiButtonBrainTower>>& Buttons() const { return m_vActiveTowers; }

protected:
    std::vector<engine::Handle<GuiButtonBrainTower>> m_vActiveTowers;
    bool m_bIsVisible = false;
};
