/*
 * Ties a fader to its owner's mesh renderer and passes colour changes to that renderer's material.
 * Bind comes first; until it has found a material, Write does nothing.
 */
#include "effects/MaterialFade.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

bool MaterialFade::Bind(engine::Component& owner, std::string_view faderName) {
    engine::MeshRenderer* r = owner.GetComponent<engine::MeshRenderer>();
    if (!r) {
        engine::Log::Error(
            std::string(faderName) + ": no mesh renderer on " + owner.gameObject()->Path() + "; nothing fades",
            owner.gameObject());
        m_bBound = false;
        return false;
    }
    m_renderer = r;
    m_material = r->material();
    m_bBound = true;
    return true;
}

void MaterialFade::Write() {
    if (m_material) m_material->SetColor(color);
}

void MaterialFade::SetRendererEnabled(bool on) {
    // The renderer is looked up through its handle on each call, and an empty result is skipped.
    if (engine::MeshRenderer* r = m_renderer.Get()) r->SetEnabled(on);
}
