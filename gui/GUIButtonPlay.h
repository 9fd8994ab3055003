#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
class Renderer;
} // namespace engine
class Wave;

// The HUD's next-wave button: offered when the first wave is activated and between waves (never
// after the last, never on a bonus stage), taken away while a wave is emitting. A tap in normal
// play sets the current wave off at once (its early start earns time points) and locks the button.
// Locked, it is hidden.
class GUIButtonPlay : public engine::Component {
public:
    // ---- designer-set ----
    engine::Handle<engine::Renderer> _Renderer;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;

    void EvClick();
    void EvClickTouch(int) { EvClick(); }
    bool Locked() const { return m_bLocked; }
    void Locked(bool bLocked);
    bool BonusStage() const { return m_bBonusStage; }
    void BonusStage(bool b) { m_bBonusStage = b; }

private:
    void EvWaveStartedEmiting(Wave* coWave);
    void EvWaveEndedEmiting(Wave* coWave);
    void EvWaveActivated(Wave* coWave);
    void EvCameraZoomOutEnded();
    void EvPausePressed() {}

    engine::Handle<engine::AudioSource> m_COAudio;
    bool m_bLocked = false;
    bool m_bBonusStage = false;
};
