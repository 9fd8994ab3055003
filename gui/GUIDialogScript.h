#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "foundation/Delegate.h"

class GUITexture;

// A yes/no dialog made of screen-space elements: the child elements "YesButton" and "NoButton"
// (either may be missing) and `CustomButtons` (direct children). On a press of the left mouse
// button (or the first finger) while it has no result: with `GlobalTap` any tap answers
// GlobalTap; otherwise the first element hit (yes, no, then the custom ones) gives the result,
// ButtonClicked is raised, and the dialog closes when `AutoClose` is set. Further taps are ignored
// until Show or ClearResult.
class GUIDialogScript : public engine::Component {
public:
    enum class GUIDialogResult { None = 0, Yes = 1, No = 2, Custom = 3, GlobalTap = 4 };
    using ButtonClickedDelegate = Delegate<GUIDialogScript*>;

    // ---- designer-set ----
    bool AutoClose = false;
    std::vector<engine::Handle<GUITexture>> CustomButtons;
    bool GlobalTap = false;

    ButtonClickedDelegate ButtonClicked;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    void Show();
    void Close();
    void ClearResult();
    bool Visible() const;
    GUIDialogResult Result() const { return m_eResult; }
    GUITexture* PressedButton() const { return m_PressedButton.Get(); }
    // The element on the child object of that name, or none.
    GUITexture* GetButton(const std::string& name) const;
    // Takes the result when the element contains the pointer; false for a missing element.
    bool CheckButton(GUITexture* element, GUIDialogResult result);

private:
    GUIDialogResult m_eResult = GUIDialogResult::None;
    engine::Handle<GUITexture> m_ButtonYes;
    engine::Handle<GUITexture> m_ButtonNo;
    engine::Handle<GUITexture> m_PressedButton;
};
