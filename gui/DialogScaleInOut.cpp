/*
 * Scales the object relative to a stored full size, which Init takes from its local scale.
 */
#include "gui/DialogScaleInOut.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

void DialogScaleInOut::Describe(engine::TypeBuilder& b) {
    b.Field("_FadeInOutTime", &DialogScaleInOut::_FadeInOutTime);
    b.Field("_HideOnAwake", &DialogScaleInOut::_HideOnAwake);
}

void DialogScaleInOut::Init() { m_vInitScale = transform()->localScale(); }

void DialogScaleInOut::SetScale(float fScale) { transform()->SetLocalScale(m_vInitScale * fScale); }

// Call it when the object has its intended full size, since whatever scale it has now becomes the
// base. The timer is then re-applied: 0.25 of 0.5 seconds gives half that size.
void DialogScaleInOut::UpdateInitScale() {
    m_vInitScale = transform()->localScale();
    char line[128];
    std::snprintf(line, sizeof line, "Init Scale = (%.1f, %.1f, %.1f)", static_cast<double>(m_vInitScale.x),
                  static_cast<double>(m_vInitScale.y), static_cast<double>(m_vInitScale.z));
    engine::Log::Info(line, gameObject());
    const float T = Duration();
    SetScale(T > 0.0f ? m_fTimer / T : (m_ePhase == Phase::Shown ? 1.0f : 0.0f));
}
