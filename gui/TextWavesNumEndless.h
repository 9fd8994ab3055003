#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class TextMesh;
}
class Wave;

// The HUD's wave count on an endless stage: the waves activated so far, counting up as each wave
// starts entering (" !" once no wave is left); a restart shows the activated count again.
class TextWavesNumEndless : public engine::Component {
public:
    // ---- designer-set ----
    engine::Handle<engine::TextMesh> _TextNumWaves;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void OnDestroy() override;

private:
    void EvWaveStartedEntering(Wave* coWave);
    void EvGameRestart();
};
