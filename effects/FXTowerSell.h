#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class FastGUITextureC;
namespace engine {
class Mesh;
}

// The flat effect of a sold tower: a screen quad (a FastGUITextureC among the children) centred on
// where the object was placed, growing upward in local y by `MaxScale` over `ActiveTime` seconds of
// frame time while its vertex alpha falls from 1 to 0; then the object is destroyed. Without the
// quad or its mesh it reports so when it starts and only grows and ends.
class FXTowerSell : public engine::Component {
public:
    float MaxScale = 0.1f;
    float ActiveTime = 2.0f;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;
    // Alpha of every vertex colour of the quad's mesh (colour channels stay 1).
    void SetBlend(float fBlend);

private:
    engine::Vector3 m_vBaseScale;
    float m_fDeltaScale = 0.0f;
    engine::Handle<FastGUITextureC> m_COFastGUI;
    std::vector<engine::Color> m_tColors;
    std::shared_ptr<engine::Mesh> m_COMesh;
    float m_fTimer = 0.0f;
};
