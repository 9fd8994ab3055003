/*
 * Connects the shared GuiFader to a single quad: Awake finds the quad and tells the base whether
 * there is one, and ApplyColor passes the base's colour on to it.
 */
#include "effects/FadeInOutObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gui/FastGUITextureC.h"

void FadeInOutObj::Describe(engine::TypeBuilder& b) { GuiFader::Describe(b); }

void FadeInOutObj::Awake() {
    FastGUITextureC* quad = GetComponent<FastGUITextureC>();
    if (!quad) {
        engine::Log::Error("FadeInOutObj: no FastGUITextureC on " + gameObject()->Path() + "; it does not fade",
                           gameObject());
        InitFader(false);
        return;
    }
    m_COFastGUI = quad;
    InitFader(true);
}

void FadeInOutObj::ApplyColor() {
    // Looked up through the handle each time, as the quad may be gone by now.
    if (FastGUITextureC* quad = m_COFastGUI.Get()) quad->UpdateColor(m_COCOlor);
}
