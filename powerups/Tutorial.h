#pragma once
#include <vector>

#include "engine/core/FieldCodec.h"
#include "frontend/MenuHelp.h"
#include "powerups/TTutorial.h"

class Wave;

// Hints without speech: brings up the HUD's new-enemy button with a help page when given waves are
// activated or start emitting (every time), or when a given power-up is caught (once until the
// stage restarts).
class Tutorial : public TTutorial {
public:
    struct TutorialWaveData {
        MenuHelp::EUnlockHelp _HelpID = MenuHelp::HELP_UNLOCK_NOTHING;
        int _WaveIndex = 0;
        static void DescribeRecord(engine::RecordBuilder<TutorialWaveData>& b);
    };
    struct TutorialPowerUpData {
        MenuHelp::EUnlockHelp _HelpID = MenuHelp::HELP_UNLOCK_NOTHING;
        PowerUpStage::EPowerUp _PowerUpID = PowerUpStage::NONE;
        bool m_bDone = false;
        static void DescribeRecord(engine::RecordBuilder<TutorialPowerUpData>& b);
    };

    // ---- designer-set ----
    std::vector<TutorialWaveData> _TutorialWaveActivated;
    std::vector<TutorialWaveData> _TutorialWaveEmitting;
    std::vector<TutorialPowerUpData> _TutorialCatchPowerup;

    static void Describe(engine::TypeBuilder& b);
    void RestartStage() override;

protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void EvWaveActivated(Wave* coWave);
    void EvWaveStartedEmiting(Wave* coWave);
    void EvPowerUpCatched(PowerUpStage::EPowerUp ePowerUp);
    void EvBtnOkPressed() {}
    static void ShowHint(const std::vector<TutorialWaveData>& hints, const Wave* coWave);
};
