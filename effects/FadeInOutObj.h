#pragma once
#include "effects/GuiFader.h"
#include "engine/core/Handle.h"

class FastGUITextureC;

// Fades the one GUI quad (FastGUITextureC) on its own object. Without the quad it reports at wake
// and does nothing.
class FadeInOutObj : public GuiFader {
public:
    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

protected:
    void ApplyColor() override;

private:
    engine::Handle<FastGUITextureC> m_COFastGUI;
};
