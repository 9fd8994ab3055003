#pragma once
#include <vector>

#include "powerups/TTutorial.h"

// Explains the earthquake the first time one is caught: record 0's pages, one per end of a message;
// at most three times a visit of the stage (the count survives restarts).
class TutorialStage13 : public TTutorial {
public:
    static constexpr int kMaxShows = 2;

    // ---- designer-set ----
    std::vector<TutorialData> _TutorialData;

    static void Describe(engine::TypeBuilder& b);
    void RestartStage() override;

    int CurrPage() const { return m_nInitTutPage; }
    int NumShowed() const { return m_nNumShowedTutorial; }

protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void EvPowerUpCatched(PowerUpStage::EPowerUp ePowerUp);
    void EvMessageEndShow();

    int m_nInitTutPage = 0;
    int m_nNumShowedTutorial = 0;
};
