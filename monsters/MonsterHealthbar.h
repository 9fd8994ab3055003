#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class MeshFilter;
}

// The health bar of a monster: a quad on a child object whose texture holds the bar in
// `_NumFrames` horizontal bands, fullest at the top. Its texture coordinates change only when the
// band to show changes.
class MonsterHealthbar : public engine::Component {
public:
    static constexpr int kDefaultNumFrames = 16;
    static constexpr int kCorners = 4;

    // ---- designer-set ----
    int _NumFrames = kDefaultNumFrames;

    static void Describe(engine::TypeBuilder& b);
    // Finds the quad's mesh and shows band 0. A band count below 1 is logged and the default used.
    void Awake() override;

    // Shows the band for health fraction f (0..1): band (bands - 1) x f, truncated.
    void SetHealthUV(float f);
    // The band shown; -1 for none yet.
    int LastFrame() const { return m_nLastFrame; }
    const std::array<engine::Vector2, kCorners>& UV() const { return m_UV; }

private:
    void ApplyUV();

    engine::Handle<engine::MeshFilter> m_COMeshFilter;
    std::array<engine::Vector2, kCorners> m_UV{};
    float m_fDeltaY = 0.0f;
    int m_nLastFrame = -1;
};
