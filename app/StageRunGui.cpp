#include "app/StageRunGui.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "stage/Level.h"
#include "stage/StageSnapshot.h"

void StageRunGui::Awake() {
    if (Level::instance) return; // the stage loaded this scene
    const std::string stage = PlayerPrefsWrapper::GetStringSecure(kLoadingStageKey, "");
    if (stage.empty()) {
        engine::Log::Error(
            std::string("GUIpanel: no stage to load (the secure preference \"") + kLoadingStageKey + "\" is empty)",
            gameObject());
        return;
    }
    engine::World::Current().LoadScene(stage, engine::LoadSceneMode::Additive);
}

void StageRunGui::Update() {
    if (m_bLifted) return;
    Level* level = Level::instance.Get();
    if (!level) return;
    // A stored snapshot is restored when the curtain lifts, once the stage's managers have
    // started; the wait is bounded (the stage root drops a snapshot it cannot restore).
    if (StageSnapshot::IsSaveGame() && !level->CanLoadGame() && m_fWaited < StageSnapshot::kDefaultMaxWaitSeconds) {
        m_fWaited += engine::Time::unscaledDeltaTime();
        return;
    }
    m_bLifted = true;
    // The routing's stage name is spent once the stage stands (the stage root clears it itself
    // when it was loaded by this scene).
    PlayerPrefsWrapper::SetStringSecure(kLoadingStageKey, "");
    if (level->StageState() == Level::FADE_IN) level->EvLoadingScreenFadeOutEnd();
    SetEnabled(false);
}
