#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class TextMesh;
}
class Wave;

// The HUD's count of waves still to come on a normal stage: the stage's number of waves before
// the first, then, as each wave starts emitting, the waves not yet activated, or " !" when none
// is left. A restart shows the full number again, and so does the end of the camera's flight (a HUD
// that starts before its stage learns the number then).
class TextWavesNum : public engine::Component {
public:
    // ---- designer-set ----
    engine::Handle<engine::TextMesh> _TextNumWaves;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void OnDestroy() override;

private:
    void EvWaveStartedEmiting(Wave* coWave);
    void EvGameRestart();
    void Show(int nNumber);
};
