#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class TextMesh;
}
class Wave;
class WaveManager;

// The HUD's count of waves still to come on a normal stage: the stage's number of waves before
// the first, then, as each wave starts emitting, the waves not yet activated, or " !" when none
// is left. A restart shows the full number again. A HUD that starts before its stage is told when
// the stage is up (Refresh, from the in-stage GUI's set-up) and again when the camera has flown in.
class TextWavesNum : public engine::Component {
public:
    // ---- designer-set ----
    engine::Handle<engine::TextMesh> _TextNumWaves;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void OnDestroy() override;
    // Shows the waves still to come of the stage's wave manager (" !" when none is left); nothing
    // without one, or before it has started.
    void Refresh();

private:
    void EvWaveStartedEmiting(Wave* coWave);
    void EvGameRestart();
    void Show(int nNumber);
    void ShowLeft(const WaveManager& waves);
};
