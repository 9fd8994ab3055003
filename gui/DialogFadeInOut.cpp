/*
 * Fades a group of materials together by rewriting their alpha. Init collects the materials and
 * their starting colours in two parallel lists, which Apply walks for each fade step.
 */
#include "gui/DialogFadeInOut.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void DialogFadeInOut::Describe(engine::TypeBuilder& b) {
    b.Field("_FadeInOutTime", &DialogFadeInOut::_FadeInOutTime);
    b.Field("_MaxBlend", &DialogFadeInOut::_MaxBlend);
    b.Field("_HideOnAwake", &DialogFadeInOut::_HideOnAwake);
    b.Field("_Renderers", &DialogFadeInOut::_Renderers);
}

void DialogFadeInOut::Init() {
    if (_Renderers.empty()) FindRenderers();
    m_COMaterials.clear();
    m_vColor.clear();
    for (const auto& h : _Renderers) {
        engine::MeshRenderer* r = h.Get();
        // Empty handles are skipped for both lists, which keeps colour and material at the same
        // index.
        if (!r) continue;
        std::shared_ptr<engine::Material> m = r->material();
        m_vColor.push_back(m->GetColor(engine::Material::kColor));
        m_COMaterials.push_back(std::move(m));
    }
}

void DialogFadeInOut::Apply(float f) {
    for (size_t i = 0; i < m_COMaterials.size(); ++i) {
        engine::Color c = m_vColor[i];
        // The material's original alpha is replaced, not scaled: a _MaxBlend of 0.8 at f 0.5 gives
        // 0.4.
        c.a = _MaxBlend * f;
        m_COMaterials[i]->SetColor(engine::Material::kColor, c);
    }
}

void DialogFadeInOut::FindRenderers() {
    _Renderers.clear();
    for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(false))
        _Renderers.emplace_back(r);
}
