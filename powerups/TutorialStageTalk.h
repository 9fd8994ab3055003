#pragma once
#include <vector>

#include "powerups/TTutorial.h"

class Wave;

// Talk before the first wave: when wave 0 is activated it is held while record 0's pages are read,
// then it goes. At most three times a visit of the stage (the count survives restarts).
class TutorialStageTalk : public TTutorial {
public:
    static constexpr int kMaxShows = 2;

    // ---- designer-set ----
    std::vector<TutorialData> _TutorialData;

    static void Describe(engine::TypeBuilder& b);
    void RestartStage() override { m_nInitTutPage = 0; }

    int CurrPage() const { return m_nInitTutPage; }
    int NumShowed() const { return m_nNumShowedTutorial; }

protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void EvWaveActivated(Wave* coWave);
    void EvMessageEndShow();

    int m_nInitTutPage = 0;
    int m_nNumShowedTutorial = 0;
};
