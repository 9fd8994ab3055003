#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "powerups/TTutorial.h"

class Wave;

// Talk before given waves of an endless stage. Consecutive entries with the same wave index form
// a group: when that wave starts entering while the group is current, its messages are shown one
// after another while the wave is held; after the last one the wave goes and the next group
// becomes current. A wave entering while another group is current gets no talk.
class TutorialStageEndless : public TTutorial {
public:
    struct TutorialData {
        int _WaveIndex = 0;
        std::string _Message;
        static void DescribeRecord(engine::RecordBuilder<TutorialData>& b);
    };

    // ---- designer-set ----
    std::vector<TutorialData> _TutorialData;

    static void Describe(engine::TypeBuilder& b);
    void RestartStage() override;

    int Entry() const { return m_nInitTutPage; }

protected:
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void EvWaveStartedEntering(Wave* coWave);
    void EvMessageEndShow();

    int m_nInitTutPage = 0;
};
