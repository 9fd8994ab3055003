/*
 * Turns a press into a stored answer and tells the listeners. Awake finds the two named buttons,
 * and Update offers the press to them and to the custom ones through CheckButton. m_eResult is the
 * gate: while it holds an answer, Update does nothing, until Show or ClearResult empties it.
 */
#include "gui/GUIDialogScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "gui/GUITexture.h"

void GUIDialogScript::Describe(engine::TypeBuilder& b) {
    b.Field("AutoClose", &GUIDialogScript::AutoClose);
    b.Field("CustomButtons", &GUIDialogScript::CustomButtons);
    b.Field("GlobalTap", &GUIDialogScript::GlobalTap);
}

void GUIDialogScript::Awake() {
    m_eResult = GUIDialogResult::None;
    m_ButtonYes = GetButton("YesButton");
    m_ButtonNo = GetButton("NoButton");
    // This check only logs; a button with another parent stays in the list and still takes
    // presses.
    for (const auto& h : CustomButtons) {
        const GUITexture* b = h.Get();
        if (b && b->transform()->parent() != transform())
            engine::Log::Error("Guzik nie należy do tego dialogu. (" + b->gameObject()->Path() + ")", gameObject());
    }
}

GUITexture* GUIDialogScript::GetButton(const std::string& name) const {
    // Looks at direct children only, and the first one with the name decides.
    for (engine::Transform* child : transform()->children())
        if (child->gameObject()->name() == name) return child->gameObject()->GetComponent<GUITexture>();
    return nullptr;
}

void GUIDialogScript::Show() {
    gameObject()->SetActive(true);
    // Without this a reopened dialog would keep its old answer and ignore presses.
    ClearResult();
}

void GUIDialogScript::Close() { gameObject()->SetActive(false); }

void GUIDialogScript::ClearResult() {
    m_eResult = GUIDialogResult::None;
    m_PressedButton.Reset();
}

bool GUIDialogScript::Visible() const { return gameObject()->activeInHierarchy(); }

bool GUIDialogScript::CheckButton(GUITexture* element, GUIDialogResult result) {
    if (!element || !element->HitTest(engine::Input::mousePosition())) return false;
    // Result and element are stored before the event, so listeners can read both from the dialog
    // they receive.
    m_eResult = result;
    m_PressedButton = element;
    engine::Log::Info(gameObject()->name() + "." + element->gameObject()->name() + " clicked", gameObject());
    ButtonClicked.Invoke(this);
    if (AutoClose) Close();
    return true;
}

void GUIDialogScript::Update() {
    if (!engine::Input::GetMouseButtonDown(0) || m_eResult != GUIDialogResult::None) return;
    // No element is involved here, and closing is left to the listeners even with AutoClose set.
    if (GlobalTap) {
        m_eResult = GUIDialogResult::GlobalTap;
        m_PressedButton.Reset();
        ButtonClicked.Invoke(this);
        return;
    }
    if (CheckButton(m_ButtonYes.Get(), GUIDialogResult::Yes)) return;
    if (CheckButton(m_ButtonNo.Get(), GUIDialogResult::No)) return;
    for (const auto& h : CustomButtons)
        if (CheckButton(h.Get(), GUIDialogResult::Custom)) return;
}
