#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Material;
}

// Scrolls two texture layers of its renderer's own material ("_MainTex" and "_Odbicie", each only
// when the material has it) while enabled. Each frame it writes the current offsets, then advances
// them by their speeds (so what is shown lags one frame), keeping each component within -1..1.
class MoveTextureC : public engine::Component {
public:
    static constexpr const char* kSecondLayer = "_Odbicie";

    engine::Vector2 PredkoscWarstwy1; // speed of the first layer
    engine::Vector2 PredkoscWarstwy2; // speed of the second layer
    engine::Vector2 offset1;
    engine::Vector2 offset2;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> m_material;
    bool m_bHasMain = false;
    bool m_bHasSecond = false;
};
