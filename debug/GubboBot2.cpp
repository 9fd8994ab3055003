/*
 * Keeps the bot's count of tries and its progress through a fixed walk of stages. EvEndGame asks
 * LogicManager for a restart, and SetNextLevelName leaves the following stage in the secure
 * preferences rather than in its return value.
 */
#include "debug/GubboBot2.h"

#include <array>
#include <string_view>

#include "foundation/ProgressKeys.h"
#include "foundation/ManagerInstance.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"

namespace {
// The bot's stage walk; the stage after the last one is the first.
constexpr std::array<std::string_view, 18> kStageWalk = {
    "Stage1.1", "Stage1.2", "Stage1.3", "Stage2.1", "Stage2.2", "Stage2.3", "Stage3.1", "Stage3.2", "Stage3.3",
    "Stage4.1", "Stage4.2", "Stage4.3", "Stage5.1", "Stage5.2", "Stage5.3", "Stage6.1", "Stage6.2", "Stage6.3"};
} // namespace

void GubboBot2::Describe(engine::TypeBuilder& b) {
    b.Field("_PlayPerfect", &GubboBot2::_PlayPerfect);
    b.Field("_SellTowers", &GubboBot2::_SellTowers);
}

void GubboBot2::Awake() { ManagerInstance::Register(instance, this); }

void GubboBot2::EvEndGame() {
    m_nPrevSpeed = LogicManager::speedUp();
    ++m_nTotalNumTries;
    LogicManager::SetRestartStage(true);
}

std::string GubboBot2::SetNextLevelName() {
    const Level* level = Level::instance.Get();
    if (!level) return "";
    for (size_t i = 0; i < kStageWalk.size(); ++i)
        if (kStageWalk[i] == level->StageName()) {
            // The remainder wraps the walk: Stage6.3 has index 17, and (17 + 1) % 18 gives 0,
            // Stage1.1. A stage name outside the walk writes nothing, so the stored value stays.
            PlayerPrefsWrapper::SetStringSecure(ProgressKeys::kBotStartLevel,
                                                std::string(kStageWalk[(i + 1) % kStageWalk.size()]));
            break;
        }
    return "";
}
