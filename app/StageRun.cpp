/*
 * Drives one stage from its start to its result line. Start stores the stage's name and loads the
 * GUI scene; GameApp then calls AfterFrame after every frame, and CheckTemplates too during the
 * load phase. AfterFrame copies the figures of the live stage objects into m_Result, which
 * ResultLine prints at the end.
 */
#include "app/StageRun.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "foundation/ProgressKeys.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/GUICamera.h"
#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"

namespace {
constexpr const char* kLoadingStageKey = ProgressKeys::kLoadingStageName;
} // namespace

bool StageRun::Start(engine::World& world, std::string& error) {
    // Stored before the scene loads, so that the name is already there for code that runs during
    // the load.
    PlayerPrefsWrapper::SetStringSecure(kLoadingStageKey, m_strStage);
    engine::ContentError err;
    if (!world.LoadSceneNow(kGuiScene, engine::LoadSceneMode::Single, &err)) {
        error = err.ToString();
        return false;
    }
    return true;
}

void StageRun::CheckTemplates(engine::World& world) {
    // Checking reads templates in turn (those a checked template names); the names are walked again
    // until no new one came.
    while (world.TemplateCount() != m_templatesSeen) {
        // The count is taken before the walk, so templates read during it force another pass: if 5
        // are known and checking them brings in 2, the count of 7 differs from 5 and the loop
        // repeats.
        m_templatesSeen = world.TemplateCount();
        for (const std::string& name : world.TemplateNames()) {
            // Names from earlier passes are skipped, so a broken template is logged once, also
            // across frames.
            if (!m_checkedTemplates.insert(name).second) continue;
            engine::ContentError err;
            if (!engine::SceneLoader::CheckTemplate(world, name, err))
                engine::Log::Error("the template " + name + " cannot be built: " + err.ToString());
        }
    }
}

void StageRun::AfterFrame(long frames) {
    m_Result.frames = frames;
    m_Result.gameTime = static_cast<double>(engine::Time::time());
    const Level* level = Level::instance.Get();
    const GameStatus* status = GameStatus::instance.Get();
    // Until both objects exist, only the frame count and the time are kept up to date.
    if (!level || !status) return;
    m_bSeenStage = true;
    m_Result.lives = status->CurrentLife();
    m_Result.money = status->CurrentMoney();
    m_Result.score = status->TotalPoints();
    m_Result.monstersKilled = status->MonstersKilled();
    if (const WaveManager* waves = WaveManager::instance.Get()) {
        m_Result.wavesEmitted = waves->CurrWaveIndex();
        m_Result.waves = waves->NumWaves();
        m_Result.monstersEscaped = waves->TotalMonstersReachEnd();
    }
    // The outcome is decided once; the figures above still follow the stage on later frames.
    if (m_bEnded || level->StageState() != Level::END_GAME) return;
    // The results show once EndGame has run; without a GUI root, once its delay is spent.
    const GUICamera* gui = GUICamera::instance.Get();
    const bool resultsUp = gui ? gui->IsEndGameMenuVisible() : status->TimeToDrawEndMenu() <= 0.0f;
    if (!resultsUp) return;
    m_bEnded = true;
    // Lives were read earlier in this same call, so one life left means "won" and zero means
    // "lost".
    m_Result.outcome = m_Result.lives > 0 ? "won" : "lost";
}

std::string StageRun::ResultLine() const {
    const Result& r = m_Result;
    char line[320];
    // snprintf cuts a longer line to 319 characters and still ends it properly.
    std::snprintf(line, sizeof line,
                  "gemring: stage=%s outcome=%s lives=%d money=%.0f score=%d waves=%d/%d killed=%d escaped=%d "
                  "time=%.3f frames=%ld",
                  m_strStage.c_str(), r.outcome.c_str(), r.lives, static_cast<double>(r.money), r.score, r.wavesEmitted,
                  r.waves, r.monstersKilled, r.monstersEscaped, r.gameTime, r.frames);
    return line;
}
