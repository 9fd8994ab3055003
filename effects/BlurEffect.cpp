/*
 * Keeps one static material for all instances and hands it out through material(), which builds it
 * again if a disabled instance has dropped it.
 */
#include "effects/BlurEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

void BlurEffect::Describe(engine::TypeBuilder& b) { b.Field("Distort", &BlurEffect::Distort); }

void BlurEffect::Start() {
    if (SupportsImageEffects()) return;
    engine::Log::Warning("BlurEffect on " + gameObject()->Path() +
                             ": image effects are not supported by this backend; the effect is switched off",
                         gameObject());
    SetEnabled(false);
}

// Only the shared reference goes; a caller still holding the pointer keeps its material alive.
void BlurEffect::OnDisable() { s_material.reset(); }

std::shared_ptr<engine::Material> BlurEffect::material() {
    if (!s_material) {
        s_material = std::make_shared<engine::Material>(kShaderName);
        s_material->SetShader(kShaderName);
    }
    // Set on each call, not just at creation: the material is shared, so the last caller's texture
    // is the one in it.
    s_material->SetTexture(kDistortProperty, Distort);
    return s_material;
}
