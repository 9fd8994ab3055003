/*
 * Shows how many waves the manager has activated, read afresh on each event instead of counted
 * here. Start fills the text before subscribing, and OnDestroy must undo both subscriptions.
 */
#include "gui/TextWavesNumEndless.h"

#include <string>

#include "engine/render/TextMesh.h"
#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"

void TextWavesNumEndless::Describe(engine::TypeBuilder& b) {
    b.Field("_TextNumWaves", &TextWavesNumEndless::_TextNumWaves);
}

void TextWavesNumEndless::Start() {
    EvGameRestart();
    GameStatus::EventWaveStartedEntering += engine::Callback<Wave*>(this, &TextWavesNumEndless::EvWaveStartedEntering);
    Level::EventGameRestart += engine::Callback<>(this, &TextWavesNumEndless::EvGameRestart);
}

void TextWavesNumEndless::OnDestroy() {
    GameStatus::EventWaveStartedEntering -= engine::Callback<Wave*>(this, &TextWavesNumEndless::EvWaveStartedEntering);
    Level::EventGameRestart -= engine::Callback<>(this, &TextWavesNumEndless::EvGameRestart);
}

void TextWavesNumEndless::EvWaveStartedEntering(Wave*) {
    const WaveManager* waves = WaveManager::instance.Get();
    engine::TextMesh* text = _TextNumWaves.Get();
    if (!waves || !text) return;
    // The number left just decides between the two texts: with 12 activated and 3 left it shows
    // "12", with none left " !".
    text->SetText(waves->NumWavesLeft() <= 0 ? std::string(" !") : std::to_string(waves->NumActivated()));
}

// Waves left are not looked at here, so a restart shows a number and not " !".
void TextWavesNumEndless::EvGameRestart() {
    const WaveManager* waves = WaveManager::instance.Get();
    if (engine::TextMesh* text = _TextNumWaves.Get(); text && waves)
        text->SetText(std::to_string(waves->NumActivated()));
}
