#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Texture;
} // namespace engine

// A full-screen distortion on a camera, through one material shared by every instance, made on
// first use from the shader "FullScreenDistort" (its texture "_Distort" set from `Distort`) and
// released as soon as any instance is disabled. Our render model draws no full-screen image
// effects, so at start the effect reports itself unsupported and switches itself off.
class BlurEffect : public engine::Component {
public:
    static constexpr const char* kShaderName = "FullScreenDistort";
    static constexpr const char* kDistortProperty = "_Distort";

    // ---- designer-set ----
    std::shared_ptr<engine::Texture> Distort;

    static void Describe(engine::TypeBuilder& b);
    // Switches off, with a warning, where the backend has no image effects.
    void Start() override;
    // Releases the shared material.
    void OnDisable() override;

    // Whether the running backend draws full-screen image effects (ours never does).
    static bool SupportsImageEffects() { return false; }
    // The shared material, made on first use, with `Distort` as its "_Distort" texture.
    std::shared_ptr<engine::Material> material();
    static bool HasSharedMaterial() { return s_material != nullptr; }

private:
    static inline std::shared_ptr<engine::Material> s_material;
};
