#pragma once
#include <vector>

#include "powerups/TTutorial.h"

class Tower;

// The talk of a stage that brings a new tower (the general; TutorialLaser, TutorialTesla and
// TutorialTwin are the same script for theirs). At the end of the fly-in the tower menu is locked
// (for good), wave 0 is held and page 0 of record 0 is shown; each end of a message shows the next
// page. The first tower dropped while wave 0 is current swaps in record 0's success page and lets
// wave 0 go. A restart starts the talk again, holding wave 0 until a tower is dropped.
class TutorialGeneral : public TTutorial {
public:
    // ---- designer-set ----
    std::vector<TutorialData> _TutorialData;

    static void Describe(engine::TypeBuilder& b);
    void RestartStage() override;

    int CurrPage() const { return m_nInitTutPage; }
    bool WaitForTowerDrop() const { return m_bWaitForTowerDrop; }

protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void EvCameraZoomOutEnded();
    void EvMessageEndShow();
    void EvTowerDropped(Tower* coTower);
    void Begin();

    int m_nInitTutPage = 0;
    bool m_bWaitForTowerDrop = true;
};
