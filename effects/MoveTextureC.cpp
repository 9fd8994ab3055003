/*
 * Scrolls two texture layers at separate speeds. Awake fetches the material and records which
 * layers it has; Update writes the offsets and then advances them by frame time through Keep.
 */
#include "effects/MoveTextureC.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {
// Pulls each component back by one whole texture: 1.2 becomes 0.2 and -1.3 becomes -0.3, while
// exactly 1 stays. One correction is enough as long as a frame moves a component by no more than
// 1.
engine::Vector2 Keep(engine::Vector2 o) {
    for (float* c : {&o.x, &o.y}) {
        if (*c > 1.0f) *c -= 1.0f;
        if (*c < -1.0f) *c += 1.0f;
    }
    return o;
}
} // namespace

void MoveTextureC::Describe(engine::TypeBuilder& b) {
    b.Field("PredkoscWarstwy1", &MoveTextureC::PredkoscWarstwy1);
    b.Field("PredkoscWarstwy2", &MoveTextureC::PredkoscWarstwy2);
    b.Field("offset1", &MoveTextureC::offset1);
    b.Field("offset2", &MoveTextureC::offset2);
}

void MoveTextureC::Awake() {
    engine::Renderer* r = GetComponent<engine::Renderer>();
    if (!r) {
        engine::Log::Error("MoveTextureC: no renderer on " + gameObject()->Path(), gameObject());
        return;
    }
    m_material = r->material();
    m_bHasMain = m_material->HasProperty(engine::Material::kMainTex);
    m_bHasSecond = m_material->HasProperty(kSecondLayer);
}

void MoveTextureC::Update() {
    if (!m_material) return;
    if (m_bHasMain) m_material->SetTextureOffset(engine::Material::kMainTex, offset1);
    if (m_bHasSecond) m_material->SetTextureOffset(kSecondLayer, offset2);
    const float dt = engine::Time::deltaTime();
    // Both offsets advance even when the material lacks a layer; only the writes are skipped.
    offset1 = Keep(offset1 + PredkoscWarstwy1 * dt);
    offset2 = Keep(offset2 + PredkoscWarstwy2 * dt);
}
