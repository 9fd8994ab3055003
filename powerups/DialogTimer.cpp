/*
 * Counts a time down in Update and writes it to the text mesh. A countdown needs both SetTimer and
 * Enable(true), as Awake leaves the component off and SetTimer does not turn it on.
 */
#include "powerups/DialogTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "stage/Level.h"

namespace {
constexpr int kSecondsPerMinute = 60;
}

void DialogTimer::Describe(engine::TypeBuilder& b) {
    TDialog::Describe(b);
    b.Field("_TextMesh", &DialogTimer::_TextMesh);
}

void DialogTimer::Awake() {
    TDialog::Awake();
    SetEnabled(false);
}

std::string DialogTimer::Format(int nSeconds) {
    if (nSeconds < 0) nSeconds = 0;
    char text[32];
    // 75 seconds give "01:15". Two digits are a minimum width, so 6000 seconds give "100:00".
    std::snprintf(text, sizeof text, "%02d:%02d", nSeconds / kSecondsPerMinute, nSeconds % kSecondsPerMinute);
    return text;
}

void DialogTimer::Show(int nSeconds) {
    if (engine::TextMesh* text = _TextMesh.Get()) text->SetText(Format(nSeconds));
}

std::string DialogTimer::Text() const {
    const engine::TextMesh* text = _TextMesh.Get();
    return text ? text->text() : std::string();
}

void DialogTimer::SetTimer(float fSeconds) {
    m_fTimer = fSeconds;
    Show(static_cast<int>(std::trunc(fSeconds)));
}

void DialogTimer::Update() {
    const Level* level = Level::instance.Get();
    if (level && level->StageState() == Level::PAUSE) return;
    if (m_fTimer > 0.0f) {
        m_fTimer -= engine::Time::deltaTime();
        if (m_fTimer < 0.0f) {
            // Held at zero so that the Show below, which still runs after the component is
            // disabled, writes 00:00 as the final text.
            m_fTimer = 0.0f;
            SetEnabled(false);
        }
    }
    Show(static_cast<int>(std::ceil(m_fTimer)));
}
