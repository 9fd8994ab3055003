#pragma once
#include <memory>
#include <vector>

#include "effects/GuiFader.h"
#include "engine/core/Handle.h"

class FastGUITextureC;
namespace engine {
class GameObject;
class Material;
} // namespace engine

// Fades a HUD tower icon: its GUI quads (`_COFastGUI`) and its price text (the child "Price",
// through "_Color" of its renderer's own material) together. An icon without its price child, the
// child's renderer, or any quad is reported at wake and the fader does nothing.
class FadeInOutTowerIcon : public GuiFader {
public:
    static constexpr const char* kPriceChild = "Price";

    std::vector<engine::Handle<FastGUITextureC>> _COFastGUI;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

protected:
    void ApplyColor() override;

private:
    engine::Handle<engine::GameObject> m_GOPrice;
    std::shared_ptr<engine::Material> m_priceMaterial;
};
