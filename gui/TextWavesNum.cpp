/*
 * Keeps a text in step with the wave manager. Start shows the total and subscribes to three
 * events; each handler reads the manager afresh, so no count is kept here, and without a manager
 * the text stays as it is.
 */
#include "gui/TextWavesNum.h"

#include <string>

#include "engine/render/TextMesh.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"

void TextWavesNum::Describe(engine::TypeBuilder& b) { b.Field("_TextNumWaves", &TextWavesNum::_TextNumWaves); }

void TextWavesNum::Start() {
    EvGameRestart();
    Wave::EventWaveStartedEmiting += engine::Callback<Wave*>(this, &TextWavesNum::EvWaveStartedEmiting);
    Level::EventGameRestart += engine::Callback<>(this, &TextWavesNum::EvGameRestart);
    GameStatus::EventCameraZoomOutEnded += engine::Callback<>(this, &TextWavesNum::Refresh);
}

void TextWavesNum::OnDestroy() {
    // Each removal names the same object and method as its += in Start; one left out would leave a
    // callback to a destroyed component.
    Wave::EventWaveStartedEmiting -= engine::Callback<Wave*>(this, &TextWavesNum::EvWaveStartedEmiting);
    Level::EventGameRestart -= engine::Callback<>(this, &TextWavesNum::EvGameRestart);
    GameStatus::EventCameraZoomOutEnded -= engine::Callback<>(this, &TextWavesNum::Refresh);
}

void TextWavesNum::Show(int nNumber) {
    if (engine::TextMesh* text = _TextNumWaves.Get()) text->SetText(std::to_string(nNumber));
}

void TextWavesNum::EvWaveStartedEmiting(Wave*) {
    if (const WaveManager* waves = WaveManager::instance.Get()) ShowLeft(*waves);
}

void TextWavesNum::Refresh() {
    if (const WaveManager* waves = WaveManager::instance.Get(); waves && waves->StartFinished()) ShowLeft(*waves);
}

void TextWavesNum::ShowLeft(const WaveManager& waves) {
    // With 10 waves of which 3 are activated the text reads "7"; at 10 of 10 it reads " !".
    if (waves.NumWavesLeft() <= 0) {
        if (engine::TextMesh* text = _TextNumWaves.Get()) text->SetText(" !");
        return;
    }
    Show(waves.NumWavesLeft());
}

void TextWavesNum::EvGameRestart() {
    if (const WaveManager* waves = WaveManager::instance.Get()) Show(waves->NumWaves());
}
