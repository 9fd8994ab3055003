/*
 * Applies one fader colour to a price text and a set of quads. Awake checks that all the parts are
 * there before it starts the fader, and ApplyColor then writes the same colour to each of them,
 * which keeps text and quads in step.
 */
#include "effects/FadeInOutTowerIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "gui/FastGUITextureC.h"

void FadeInOutTowerIcon::Describe(engine::TypeBuilder& b) {
    GuiFader::Describe(b);
    b.Field("_COFastGUI", &FadeInOutTowerIcon::_COFastGUI);
}

void FadeInOutTowerIcon::Awake() {
    std::string missing;
    engine::Transform* price = transform()->Find(kPriceChild);
    engine::Renderer* r = price ? price->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (!price) missing = "child named \"Price\"";
    else if (!r) missing = "renderer on its child \"Price\"";
    else if (_COFastGUI.empty()) missing = "GUI quads (_COFastGUI)";
    // One dead entry is enough to refuse the whole icon. An earlier finding is kept, so the log
    // names the first missing part.
    for (const auto& q : _COFastGUI)
        if (!q && missing.empty()) missing = "live quad in every _COFastGUI entry";
    if (!missing.empty()) {
        engine::Log::Error("FadeInOutTowerIcon: " + gameObject()->Path() + " has no " + missing + "; it does not fade",
                           gameObject());
        InitFader(false);
        return;
    }
    m_GOPrice = price->gameObject();
    m_priceMaterial = r->material();
    InitFader(true);
}

void FadeInOutTowerIcon::ApplyColor() {
    if (m_priceMaterial) m_priceMaterial->SetColor(m_COCOlor);
    // Quads were all live at wake but may have been destroyed since; those are passed over.
    for (const auto& q : _COFastGUI)
        if (FastGUITextureC* quad = q.Get()) quad->UpdateColor(m_COCOlor);
}
