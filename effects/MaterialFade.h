#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace engine {
class Component;
class Material;
class MeshRenderer;
} // namespace engine

// What the material faders share: the mesh renderer on their own object, its own material instance
// and the colour written to "_Color" (its alpha is the fade). Bind reports a missing renderer (naming
// the fader and the object) and leaves the fade unbound, so its owner does nothing.
class MaterialFade {
public:
    bool Bind(engine::Component& owner, std::string_view faderName);
    bool bound() const { return m_bBound; }

    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    void SetAlpha(float a) {
        color.a = a;
        Write();
    }
    void Write();
    void SetRendererEnabled(bool on);

private:
    engine::Handle<engine::MeshRenderer> m_renderer;
    std::shared_ptr<engine::Material> m_material;
    bool m_bBound = false;
};
