#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Mesh;
}

// The health bar that hangs over a boss monster: a background quad and a fill quad W x H
// (`Wymiary`) hanging down from the object's origin in its x-y plane; the fill is W x `Value`
// wide. The texture holds the background in its upper half and the fill picture in its lower
// half (UvStart..UvEnd, top-down texture coordinates); the fill picture is squeezed into the
// shortened quad, not cropped. The boss writes `Value` on every logic step; the bar rebuilds its
// own mesh (put into the object's mesh filter, made when missing) in the first frame after the value changed.
class MyProgressBar : public engine::Component {
public:
    static constexpr int m_nNumVertices = 8;

    // ---- designer-set ----
    // Width and height of the bar, in local units.
    engine::Vector2 Wymiary{1.0f, 0.1f};
    // The shown fraction; clamped to 0..1 (and written back) at each build.
    float Value = 1.0f;

    // Top-left and bottom-right of the fill picture, top-down; set to (0, 0.5) and (1, 1) at wake.
    engine::Vector2 UvStart;
    engine::Vector2 UvEnd;

    static void Describe(engine::TypeBuilder& b);

    // Sets the fill picture's corners and builds once.
    void Awake() override;
    // Rebuilds when Value differs from the value of the last build.
    void Update() override;
    void OnDestroy() override;

    // Rebuilds the bar's mesh from Wymiary and Value.
    void Build();

    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }
    // How many times the mesh was built.
    int BuildCount() const { return m_nBuilds; }

private:
    std::shared_ptr<engine::Mesh> m_mesh;
    float m_fPrevValue = 1.0f;
    int m_nBuilds = 0;
};
